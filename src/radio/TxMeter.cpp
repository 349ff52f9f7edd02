#include "radio/TxMeter.h"

#include <climits>

namespace {

constexpr qsizetype FrameLength = 2 + 4 * 3 + 1;

// The three digits at `at`, or -1 where any of them is no ASCII digit.
int ThreeDigits(QStringView frame, qsizetype at)
{
    int value = 0;
    for (qsizetype k = at; k < at + 3; ++k) {
        const char16_t c = frame.at(k).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

void CountUp(int &counter)
{
    if (counter < INT_MAX)
        ++counter;
}

// The frame's fields when it is in the documented form, an SWR of 000 included.
std::optional<MeterReading> ParseMeterForm(QStringView frame)
{
    if (frame.size() != FrameLength || !frame.startsWith(QLatin1String("TM")) ||
        frame.at(FrameLength - 1) != QLatin1Char(';'))
        return std::nullopt;
    int fields[4];
    for (int k = 0; k < 4; ++k) {
        fields[k] = ThreeDigits(frame, 2 + 3 * k);
        if (fields[k] < 0)
            return std::nullopt;
    }
    return MeterReading{fields[0], fields[1], fields[2], fields[3]};
}

} // namespace

PowerScale ScaleForCarrier(int watts)
{
    return watts <= 10 ? PowerScale::TenthsOfWatt : PowerScale::Watts;
}

std::optional<MeterReading> DecodeMeterFrame(QStringView frame)
{
    std::optional<MeterReading> reading = ParseMeterForm(frame);
    if (reading && reading->swrTenths < LowestSwrTenths)
        return std::nullopt;
    return reading;
}

void TxMeter::Open()
{
    m_open = true;
    m_readings = StopReadings();
}

StopReadings TxMeter::Close()
{
    const StopReadings done = m_readings;
    m_open = false;
    m_readings = StopReadings();
    return done;
}

void TxMeter::Take(QStringView frame)
{
    if (!m_open)
        return;
    const std::optional<MeterReading> reading = ParseMeterForm(frame);
    if (!reading) {
        CountUp(m_readings.malformed);
        return;
    }
    // In the documented form, but nothing was measured (000), or nothing that exists.
    if (reading->swrTenths < LowestSwrTenths)
        return;
    StopReadings &r = m_readings;
    if (r.count == 0 || reading->swrTenths < r.lowestSwrTenths)
        r.lowestSwrTenths = reading->swrTenths;
    r.lastSwrTenths = reading->swrTenths;
    r.lastForwardRaw = reading->forwardRaw;
    CountUp(r.count);
}

bool IsMeterFrame(QStringView frame)
{
    if (!frame.startsWith(QLatin1String("TM")))
        return false;
    for (qsizetype k = 2; k < frame.size(); ++k) {
        if (frame.at(k) >= QLatin1Char('A') && frame.at(k) <= QLatin1Char('Z'))
            return false;
    }
    return true;
}

QStringList SplitOffMeterFrames(const QStringList &frames, TxMeter &meter)
{
    QStringList rest;
    for (const QString &frame : frames) {
        if (IsMeterFrame(frame))
            meter.Take(frame);
        else
            rest.append(frame);
    }
    return rest;
}

QString SwrText(int tenths, const QLocale &locale)
{
    if (tenths <= 0)
        return QString();
    return QString::number(tenths / 10) + locale.decimalPoint() + QString::number(tenths % 10);
}

// The radio's output from the socket on: the bounded input, framing, splitting off the
// transmit meter's frames, picking the answer to each query and decoding it. Whatever
// arrives, memory stays bounded, a saved value must be one the radio can take back, a
// meter reading comes only from a frame in the documented form, and an answer that ends
// what arrived is never lost.

#include "radio/BoundedInput.h"
#include "radio/K4Commands.h"
#include "radio/ReplyParser.h"
#include "radio/TxMeter.h"
#include "training/RunState.h"
#include "training/SavedRadioValues.h"
#include "training/ValueReads.h"

#include "Require.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace {

bool IsDigits(const QString &s)
{
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A keyer speed of 8 to 100 WPM, TUNE LP watts from 0 to the radio's limit (0 is read but
// never sent back), VOX "0" or "1", band 00 to 10, a mode digit, VFO A from 100 kHz to
// 54 MHz; or still the marker that stands for "never answered".
void RequireRestorable(const SavedRadioValues &saved, const QString &unset)
{
    if (saved.OldKeyerSpeed != unset) {
        Require(IsDigits(saved.OldKeyerSpeed));
        const int wpm = saved.OldKeyerSpeed.toInt();
        Require(wpm >= 8 && wpm <= 100);
    }
    if (saved.OldTuneLP != unset)
        Require(IsDigits(saved.OldTuneLP) && saved.OldTuneLP.toInt() <= MaxTuneLpWatts &&
                (TuneLpRestorable(saved.OldTuneLP) || saved.OldTuneLP == QLatin1String("0")));
    if (saved.OldVOX != unset)
        Require(saved.OldVOX == QLatin1String("0") || saved.OldVOX == QLatin1String("1"));
    if (saved.OldBand != unset)
        Require(saved.OldBand.size() == 2 && IsDigits(saved.OldBand) &&
                saved.OldBand.toInt() <= 10);
    if (saved.OldMode != unset)
        Require(saved.OldMode.size() == 1 && IsDigits(saved.OldMode) &&
                saved.OldMode != QLatin1String("0"));
    if (saved.OldFrequency != unset) {
        Require(IsDigits(saved.OldFrequency));
        const qint64 hz = saved.OldFrequency.toLongLong();
        Require(hz >= 100000 && hz <= 54000000);
    }
}

const QString unset = QStringLiteral("*");

// A reading is the frame it came from, field for field, and its SWR is never 000.
void RequireMeterReading(const QString &frame)
{
    const std::optional<MeterReading> reading = DecodeMeterFrame(frame);
    if (!reading)
        return;
    Require(reading->swrTenths >= 1 && reading->swrTenths <= 999);
    const auto digits = [](int value) {
        return QString::number(value).rightJustified(3, QLatin1Char('0'));
    };
    Require(frame == QLatin1String("TM") + digits(reading->alc) + digits(reading->compression) +
                         digits(reading->forwardRaw) + digits(reading->swrTenths) +
                         QLatin1Char(';'));
}

// The frames the meter keeps never reach the answers, and it counts no more than it got.
QStringList SplitMeter(const QStringList &frames, TxMeter &meter)
{
    const StopReadings before = meter.Current();
    const QStringList rest = SplitOffMeterFrames(frames, meter);
    const StopReadings &after = meter.Current();
    qsizetype meterFrames = 0;
    for (const QString &frame : frames) {
        RequireMeterReading(frame);
        meterFrames += IsMeterFrame(frame) ? 1 : 0;
        // A reading's frame is always the meter's, and never an answer.
        Require(!DecodeMeterFrame(frame) || IsMeterFrame(frame));
    }
    for (const QString &frame : rest)
        Require(!IsMeterFrame(frame));
    Require(rest.size() + meterFrames == frames.size());
    Require(qint64(after.count - before.count) + (after.malformed - before.malformed) <=
            meterFrames);
    if (after.count > 0)
        Require(after.lowestSwrTenths >= 1 && after.lowestSwrTenths <= after.lastSwrTenths &&
                after.lastSwrTenths <= 999);
    return rest;
}

// The socket's path: the input is a series of reads, each a length byte, a byte whose low
// bits repeat the read (floods past the buffer's limit) and whose high bit lets the watch
// take what was kept, and the read itself. Then junk without ";" and an answer, which
// must come out whatever went before.
void LinkInput(const std::uint8_t *data, std::size_t size)
{
    BoundedInput input;
    input.Expect("KS");
    ValueReads reads;
    for (const QString &query :
         {KeyerSpeedQuery, TuneLpQuery, VoxQuery, BandQuery, ModeQuery, FrequencyQuery})
        reads.Asked(query);
    // As a run starts: no original known, which the reads tell by an empty value.
    RadioFindings saved;
    TxMeter meter;
    meter.Open();
    QString pending;
    const auto take = [&] {
        const QByteArray kept = input.Take();
        Require(kept.size() <= 2 * BoundedInput::MaxInput + BoundedInput::MaxAnswerFrame);
        pending += InputAsText(kept);
        const QStringList frames = SplitMeter(TakeFrames(pending), meter);
        Require(pending.size() <= MaxPendingReply);
        bool answered = false;
        QStringList refused;
        reads.Take(frames, KeyerSpeedQuery, saved, answered, refused);
        RequireRestorable(saved, QString());
        return frames;
    };

    QByteArray junk;
    qsizetype fed = 0;
    std::size_t at = 0;
    while (at + 2 <= size && fed < 4 * BoundedInput::MaxInput) {
        const std::size_t length = std::min<std::size_t>(data[at] % 32, size - at - 2);
        const int repeat = 1 + (data[at + 1] & 0x7F) * 16;
        const bool watchTakes = (data[at + 1] & 0x80) != 0;
        const QByteArray read =
            QByteArray(reinterpret_cast<const char *>(data + at + 2), qsizetype(length))
                .repeated(repeat);
        at += 2 + length;
        fed += read.size();
        input.Keep(read);
        if (watchTakes)
            take();
        junk = read;
    }
    take();
    // The first answer read is the original; a later one never replaces it.
    const QString earlier = saved.OldKeyerSpeed;
    junk.replace(';', "");
    input.Keep(junk + "KS020;");
    Require(AnswerFor(take(), KeyerSpeedQuery) == QLatin1String("KS020;"));
    Require(saved.OldKeyerSpeed == (earlier.isEmpty() ? QStringLiteral("20") : earlier));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The link hands over bytes one to a character.
    const QString input =
        QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));

    QString pending = input;
    const QStringList frames = TakeFrames(pending);
    Require(pending.size() <= MaxPendingReply);
    for (const QString &frame : frames)
        Require(frame.size() > 1 && frame.endsWith(QLatin1Char(';')) &&
                frame.indexOf(QLatin1Char(';')) == frame.size() - 1);
    // Outside a carrier the meter's frames are split off all the same, and read nothing.
    TxMeter closed;
    SplitMeter(frames, closed);
    Require(closed.Current().count == 0 && closed.Current().malformed == 0);
    RequireMeterReading(input);

    for (const QString &query : {KeyerSpeedQuery, TuneLpQuery, VoxQuery, BandQuery, ModeQuery,
                                 FrequencyQuery, QStringLiteral("IF;"), QString()}) {
        const QString answer = AnswerFor(frames, query);
        Require(answer.isEmpty() ||
                std::any_of(frames.cbegin(), frames.cend(),
                            [&](const QString &frame) { return frame.endsWith(answer); }));
        SavedRadioValues saved{unset, unset, unset, unset, unset, unset};
        ParseRadioRespones(answer, query, saved);
        // The raw input too: the decoder must hold on its own, not only behind the framing.
        ParseRadioRespones(input, query, saved);
        RequireRestorable(saved, unset);
    }

    LinkInput(data, size);
    return 0;
}

#include "radio/BoundedInput.h"

void BoundedInput::Clear()
{
    m_input.clear();
    m_full = false;
    m_frame.clear();
    m_dropNoticed = false;
}

bool BoundedInput::Keep(const QByteArray &bytes)
{
    bool firstDrop = false;
    qsizetype at = 0;
    if (!m_full) {
        const qsizetype room = MaxInput - m_input.size();
        if (bytes.size() <= room) {
            m_input += bytes;
            return false;
        }
        m_input += bytes.left(room);
        at = room;
        m_full = true;
        // The frame in progress continues in the scanner below, so an answer that the
        // limit cuts in two is still kept whole.
        const qsizetype partial = m_input.size() - (m_input.lastIndexOf(';') + 1);
        m_frame = m_input.right(qMin(partial, MaxAnswerFrame));
        m_input.chop(partial);
        firstDrop = !m_dropNoticed;
        m_dropNoticed = true;
    }
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf(';', at);
        const qsizetype stop = end < 0 ? bytes.size() : end + 1;
        // Only a frame's end can hold an answer, junk without a ";" may come before it:
        // its last MaxAnswerFrame bytes are enough.
        const qsizetype from = qMax(at, stop - MaxAnswerFrame);
        m_frame += QByteArrayView(bytes).sliced(from, stop - from);
        if (m_frame.size() > MaxAnswerFrame)
            m_frame.remove(0, m_frame.size() - MaxAnswerFrame);
        if (end >= 0) {
            // Answers beyond the limit are bounded too: a peer that floods with them
            // gets at most another MaxInput of them kept.
            const qsizetype answer = m_awaited.isEmpty() ? -1 : m_frame.lastIndexOf(m_awaited);
            if (answer >= 0 && m_input.size() < 2 * MaxInput)
                m_input += QByteArrayView(m_frame).sliced(answer);
            m_frame.clear();
        }
        at = stop;
    }
    return firstDrop;
}

QByteArray BoundedInput::Take()
{
    QByteArray taken;
    taken.swap(m_input);
    if (m_full) {
        // The end of the frame in progress is kept as it comes again.
        m_full = false;
        m_input = m_frame;
        m_frame.clear();
    }
    return taken;
}

QString InputAsText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text.append(b > 0x7F ? QChar(0xFFFD) : QChar(char16_t{b}));
    }
    return text;
}

#include "radio/BoundedInput.h"

void BoundedInput::Clear()
{
    m_input.clear();
    m_full = false;
    m_frame.clear();
    m_skipFrame = false;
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
        m_frame = m_input.right(partial);
        m_input.chop(partial);
        m_skipFrame = m_frame.size() > MaxAnswerFrame;
        if (m_skipFrame)
            m_frame.clear();
        firstDrop = !m_dropNoticed;
        m_dropNoticed = true;
    }
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf(';', at);
        const qsizetype stop = end < 0 ? bytes.size() : end + 1;
        if (!m_skipFrame) {
            m_frame += QByteArrayView(bytes).sliced(at, stop - at);
            if (m_frame.size() > MaxAnswerFrame) {
                m_skipFrame = true;
                m_frame.clear();
            }
        }
        if (end >= 0) {
            // Answers beyond the limit are bounded too: a peer that floods with them
            // gets at most another MaxInput of them kept.
            const QByteArray frame = m_frame.trimmed();
            if (!m_skipFrame && !m_awaited.isEmpty() && frame.startsWith(m_awaited) &&
                m_input.size() < 2 * MaxInput)
                m_input += frame;
            m_frame.clear();
            m_skipFrame = false;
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
        // The frame in progress is kept as it comes again.
        m_full = false;
        if (!m_skipFrame)
            m_input = m_frame;
        m_frame.clear();
        m_skipFrame = false;
    }
    return taken;
}

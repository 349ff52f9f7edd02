#pragma once

#include <QByteArray>
#include <QString>

// What the radio sent and nobody has taken yet, with a fixed ceiling whatever it sends.
//
// Bytes are kept as they come until MaxInput is held. From then on what arrives is read
// frame by frame (a frame ends in ";") and dropped, except an answer to the awaited query
// (see Expect) that ends a frame: it is still kept, from where its command starts, up to
// another MaxInput, so a flood neither grows memory nor costs the program the answer it
// waits for, whatever junk came before it. Not thread-safe: the link guards it.
class BoundedInput
{
public:
    static constexpr qsizetype MaxInput = 16 * 1024;
    // The radio's answers are a dozen characters: the last this many bytes of a frame hold
    // any answer it ends in.
    static constexpr qsizetype MaxAnswerFrame = 32;

    // Forgets everything: a new connection starts empty.
    void Clear();
    // Returns true the first time since Clear that something had to be dropped.
    bool Keep(const QByteArray &bytes);
    bool IsEmpty() const { return m_input.isEmpty(); }
    // Everything kept so far; what arrives next is kept as it comes again.
    QByteArray Take();
    // The command ("KS" for the query "KS;") whose answers are kept once the buffer is full.
    void Expect(const QByteArray &command) { m_awaited = command; }

private:
    QByteArray m_input;
    QByteArray m_awaited;
    bool m_full = false;        // only answers are kept now
    QByteArray m_frame;         // while full: the end of the frame read so far
    bool m_dropNoticed = false; // Keep has reported a drop since Clear
};

// The link's bytes as the reply watch reads them: one character per byte, a byte above
// 0x7F as U+FFFD.
QString InputAsText(const QByteArray &bytes);

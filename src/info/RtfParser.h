#pragma once

// The RTF reader's parser, shared by the files that make it up: RtfReader.cpp reads the
// input's groups, control sequences and bytes; RtfControlWords.cpp says what each control
// word means; RtfText.cpp turns characters and properties into the document's text and
// formats. Only ReadRtf (RtfReader.h) is for the rest of the program.

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <cstddef>
#include <vector>

class QTextDocument;

namespace rtf {

// Deep enough for any real document, small enough that "{{{{..." cannot eat the memory.
constexpr std::size_t kMaxDepth = 256;
// Longest control word RTF allows; longer runs of letters are read but never match.
constexpr int kMaxWordLength = 32;
constexpr int kDefaultHalfPoints = 24;

enum class Dest
{
    Text,
    FontTable,
    ColorTable,
    Skip
};

struct CharProps
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = -1; // -1: the document's default font (\deff)
    int color = 0; // 0: automatic
    int halfPoints = kDefaultHalfPoints;

    bool operator==(const CharProps &o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline &&
               strike == o.strike && font == o.font && color == o.color &&
               halfPoints == o.halfPoints;
    }
    bool operator!=(const CharProps &o) const { return !(*this == o); }
};

struct ParaProps
{
    Qt::Alignment align = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;
};

struct State
{
    CharProps chr;
    ParaProps para;
    Dest dest = Dest::Text;
    int uc = 1; // bytes of fallback text that follow each \uN
};

// True for the destinations whose text is not the document's (headers, pictures, tables of
// styles and the like), so their groups are read over.
bool IsSkippedDestination(const QByteArray &word);

class RtfParser
{
public:
    RtfParser(const QByteArray &in, QTextDocument *doc) : m_in(in), m_cursor(doc) {}

    bool Run(QString *error);

private:
    void OpenGroup();
    bool CloseGroup(); // false when the document's own group has closed
    void ControlSequence();
    void ControlWord(const QByteArray &word, bool hasParam, int param);
    void HexEscape();
    void Byte(uchar b);
    void Emit(QChar c);
    void EmitText(QChar c);
    void Flush();
    void EndParagraph();
    void FinishParagraph();
    void CommitFont();
    void CommitColor();
    QChar Decode(uchar b) const;
    QTextCharFormat CharFormat(const CharProps &p) const;
    QTextBlockFormat BlockFormat(const ParaProps &p) const;
    bool ConsumeSkip();
    void Fail(const QString &message);

    const QByteArray &m_in;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    std::vector<State> m_stack;
    State m_st;
    QMap<int, QString> m_fonts;
    std::vector<QColor> m_colors;
    int m_defaultFont = 0;
    bool m_cp1252 = true;
    int m_skip = 0;
    QString m_pending;
    CharProps m_pendingProps;
    int m_fontNumber = -1;
    QString m_fontName;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;
    QString m_error;
};

} // namespace rtf

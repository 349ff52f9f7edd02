#include "info/RtfReader.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

namespace {

// Deep enough for any real document, small enough that "{{{{..." cannot eat the memory.
constexpr std::size_t kMaxDepth = 256;
// Longest control word RTF allows; longer runs of letters are read but never match.
constexpr int kMaxWordLength = 32;
constexpr int kDefaultHalfPoints = 24;

// Windows-1252 for 0x80..0x9F; 0 marks the five unassigned bytes, which stay Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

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

bool IsSkippedDestination(const QByteArray &word)
{
    static const char *const kWords[] = {"author",
                                         "buptim",
                                         "colorschememapping",
                                         "comment",
                                         "company",
                                         "creatim",
                                         "datastore",
                                         "doccomm",
                                         "filetbl",
                                         "footer",
                                         "footerf",
                                         "footerl",
                                         "footerr",
                                         "footnote",
                                         "generator",
                                         "header",
                                         "headerf",
                                         "headerl",
                                         "headerr",
                                         "info",
                                         "keywords",
                                         "latentstyles",
                                         "listoverridetable",
                                         "listtable",
                                         "object",
                                         "operator",
                                         "pict",
                                         "pgdsctbl",
                                         "printim",
                                         "private",
                                         "revtbl",
                                         "revtim",
                                         "rsidtbl",
                                         "stylesheet",
                                         "subject",
                                         "themedata",
                                         "title",
                                         "xmlnstbl"};
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&word](const char *w) { return word == w; });
}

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

bool RtfParser::Run(QString *error)
{
    if (!m_in.startsWith("{\\rtf")) {
        Fail(QStringLiteral("not an RTF document"));
    } else {
        m_cursor.beginEditBlock();
        bool open = true;
        while (open && m_pos < m_in.size() && m_error.isEmpty()) {
            const uchar c = static_cast<uchar>(m_in.at(m_pos++));
            switch (c) {
            case '{':
                OpenGroup();
                break;
            case '}':
                open = CloseGroup();
                break;
            case '\\':
                ControlSequence();
                break;
            case '\r':
            case '\n':
                break;
            default:
                Byte(c);
            }
        }
        if (open) {
            if (m_error.isEmpty())
                Fail(QStringLiteral("unexpected end of input"));
            FinishParagraph();
        } else if (std::any_of(m_in.cbegin() + m_pos, m_in.cend(),
                               [](char ch) { return ch != 0 && !QChar::isSpace(uchar(ch)); })) {
            // More after the document's closing brace: a stray '}' closed it early.
            Fail(QStringLiteral("unbalanced braces"));
        }
        m_cursor.endEditBlock();
    }
    if (error)
        *error = m_error;
    return m_error.isEmpty();
}

void RtfParser::Fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
}

void RtfParser::OpenGroup()
{
    m_skip = 0;
    if (m_stack.size() >= kMaxDepth) {
        Fail(QStringLiteral("groups nested too deeply"));
        return;
    }
    m_stack.push_back(m_st);
}

bool RtfParser::CloseGroup()
{
    m_skip = 0;
    if (m_stack.empty()) {
        Fail(QStringLiteral("unbalanced braces"));
        return false;
    }
    if (m_st.dest == Dest::FontTable && m_fontNumber >= 0)
        CommitFont();
    if (m_stack.size() == 1)
        FinishParagraph(); // the document ends here: its last paragraph keeps its format
    m_st = m_stack.back();
    m_stack.pop_back();
    return !m_stack.empty();
}

bool RtfParser::ConsumeSkip()
{
    if (m_skip <= 0)
        return false;
    --m_skip;
    return true;
}

void RtfParser::ControlSequence()
{
    if (m_pos >= m_in.size())
        return; // a lone backslash at the end; Run() reports the cut
    const char c = m_in.at(m_pos);
    const auto isLetter = [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    };
    if (isLetter(c)) {
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in.at(m_pos)))
            ++m_pos;
        const QByteArray word =
            m_in.mid(start, std::min<qsizetype>(m_pos - start, kMaxWordLength + 1));
        bool negative = false;
        if (m_pos + 1 < m_in.size() && m_in.at(m_pos) == '-' && m_in.at(m_pos + 1) >= '0' &&
            m_in.at(m_pos + 1) <= '9') {
            negative = true;
            ++m_pos;
        }
        bool hasParam = false;
        qint64 value = 0;
        while (m_pos < m_in.size() && m_in.at(m_pos) >= '0' && m_in.at(m_pos) <= '9') {
            hasParam = true;
            if (value < 1000000000) // keep reading the digits, stop growing the number
                value = value * 10 + (m_in.at(m_pos) - '0');
            ++m_pos;
        }
        if (m_pos < m_in.size() && m_in.at(m_pos) == ' ')
            ++m_pos;
        if (ConsumeSkip())
            return;
        const int param = static_cast<int>(negative ? -std::min<qint64>(value, INT_MAX)
                                                    : std::min<qint64>(value, INT_MAX));
        ControlWord(word, hasParam, param);
        return;
    }

    ++m_pos;
    switch (c) {
    case '\'':
        HexEscape();
        break;
    case '\\':
    case '{':
    case '}':
        if (!ConsumeSkip())
            Emit(QLatin1Char(c));
        break;
    case '*':
        m_st.dest = Dest::Skip;
        break;
    case '~':
        if (!ConsumeSkip())
            Emit(QChar(0x00A0));
        break;
    case '_':
        if (!ConsumeSkip())
            Emit(QChar(0x2011));
        break;
    case '\r':
    case '\n':
        if (!ConsumeSkip())
            ControlWord("par", false, 0);
        break;
    default:
        ConsumeSkip(); // \- optional hyphen, \| \: and the like: nothing to show
    }
}

void RtfParser::HexEscape()
{
    const auto hex = [](char ch) -> int {
        if (ch >= '0' && ch <= '9')
            return ch - '0';
        if (ch >= 'a' && ch <= 'f')
            return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F')
            return ch - 'A' + 10;
        return -1;
    };
    if (m_pos + 1 >= m_in.size())
        return;
    const int hi = hex(m_in.at(m_pos));
    const int lo = hex(m_in.at(m_pos + 1));
    if (hi < 0 || lo < 0)
        return;
    m_pos += 2;
    if (!ConsumeSkip())
        Emit(Decode(static_cast<uchar>(hi * 16 + lo)));
}

void RtfParser::Byte(uchar b)
{
    if (b < 0x20 && b != '\t')
        return;
    if (ConsumeSkip())
        return;
    Emit(b == '\t' ? QChar(QLatin1Char('\t')) : Decode(b));
}

QChar RtfParser::Decode(uchar b) const
{
    if (m_cp1252 && b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0)
        return QChar(kCp1252High[b - 0x80]);
    return QChar(char16_t{b});
}

void RtfParser::Emit(QChar c)
{
    switch (m_st.dest) {
    case Dest::Text:
        EmitText(c);
        break;
    case Dest::FontTable:
        if (c == QLatin1Char(';'))
            CommitFont();
        else
            m_fontName += c;
        break;
    case Dest::ColorTable:
        if (c == QLatin1Char(';'))
            CommitColor();
        break;
    case Dest::Skip:
        break;
    }
}

void RtfParser::EmitText(QChar c)
{
    if (!m_pending.isEmpty() && m_pendingProps != m_st.chr)
        Flush();
    if (m_pending.isEmpty())
        m_pendingProps = m_st.chr;
    m_pending += c;
}

void RtfParser::Flush()
{
    if (m_pending.isEmpty())
        return;
    m_cursor.insertText(m_pending, CharFormat(m_pendingProps));
    m_pending.clear();
}

void RtfParser::FinishParagraph()
{
    Flush();
    m_cursor.setBlockFormat(BlockFormat(m_st.para));
}

void RtfParser::EndParagraph()
{
    Flush();
    m_cursor.setBlockFormat(BlockFormat(m_st.para));
    // Also gives an empty paragraph the height of its font.
    m_cursor.setBlockCharFormat(CharFormat(m_st.chr));
    m_cursor.insertBlock(BlockFormat(m_st.para), CharFormat(m_st.chr));
}

void RtfParser::CommitFont()
{
    if (m_fontNumber >= 0)
        m_fonts.insert(m_fontNumber, m_fontName.trimmed());
    m_fontNumber = -1;
    m_fontName.clear();
}

void RtfParser::CommitColor()
{
    m_colors.push_back(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colorGiven = false;
}

QTextCharFormat RtfParser::CharFormat(const CharProps &p) const
{
    QTextCharFormat f;
    const QString family = m_fonts.value(p.font < 0 ? m_defaultFont : p.font);
    if (!family.isEmpty())
        f.setFontFamilies(QStringList{family});
    f.setFontPointSize(p.halfPoints / 2.0);
    f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(p.italic);
    f.setFontUnderline(p.underline);
    f.setFontStrikeOut(p.strike);
    if (p.color > 0 && static_cast<std::size_t>(p.color) < m_colors.size() &&
        m_colors[static_cast<std::size_t>(p.color)].isValid())
        f.setForeground(m_colors[static_cast<std::size_t>(p.color)]);
    return f;
}

QTextBlockFormat RtfParser::BlockFormat(const ParaProps &p) const
{
    // Twips to points: 20 twips a point.
    QTextBlockFormat f;
    f.setAlignment(p.align);
    f.setLeftMargin(p.leftTwips / 20.0);
    f.setRightMargin(p.rightTwips / 20.0);
    f.setTextIndent(p.firstTwips / 20.0);
    f.setTopMargin(p.beforeTwips / 20.0);
    f.setBottomMargin(p.afterTwips / 20.0);
    return f;
}

void RtfParser::ControlWord(const QByteArray &word, bool hasParam, int param)
{
    const bool on = !hasParam || param != 0;

    // Words that matter whatever the destination.
    if (word == "bin") {
        // Binary data: jump over it so its bytes are not read as RTF.
        if (hasParam && param > 0)
            m_pos += std::min<qsizetype>(param, m_in.size() - m_pos);
        return;
    }
    if (word == "fonttbl") {
        m_st.dest = Dest::FontTable;
        m_fontNumber = -1;
        m_fontName.clear();
        return;
    }
    if (word == "colortbl") {
        m_st.dest = Dest::ColorTable;
        m_red = m_green = m_blue = 0;
        m_colorGiven = false;
        return;
    }
    if (IsSkippedDestination(word)) {
        m_st.dest = Dest::Skip;
        return;
    }
    if (word == "uc") {
        m_st.uc = std::clamp(param, 0, 16);
        return;
    }
    if (word == "u") {
        if (hasParam) {
            // Values above 32767 are written as negative numbers.
            const int code = std::clamp(param < 0 ? param + 65536 : param, 0, 65535);
            Emit(QChar(static_cast<char16_t>(code)));
        }
        m_skip = m_st.uc;
        return;
    }

    switch (m_st.dest) {
    case Dest::Skip:
        return;
    case Dest::FontTable:
        if (word == "f") {
            if (m_fontNumber >= 0)
                CommitFont();
            m_fontNumber = std::max(param, 0);
            m_fontName.clear();
        }
        return;
    case Dest::ColorTable:
        if (word == "red" || word == "green" || word == "blue") {
            const int v = std::clamp(param, 0, 255);
            (word == "red" ? m_red : word == "green" ? m_green : m_blue) = v;
            m_colorGiven = true;
        }
        return;
    case Dest::Text:
        break;
    }

    CharProps &c = m_st.chr;
    ParaProps &p = m_st.para;
    if (word == "par" || word == "sect" || word == "page")
        EndParagraph();
    else if (word == "line")
        Emit(QChar(QChar::LineSeparator));
    else if (word == "tab")
        Emit(QLatin1Char('\t'));
    else if (word == "emdash")
        Emit(QChar(0x2014));
    else if (word == "endash")
        Emit(QChar(0x2013));
    else if (word == "bullet")
        Emit(QChar(0x2022));
    else if (word == "lquote")
        Emit(QChar(0x2018));
    else if (word == "rquote")
        Emit(QChar(0x2019));
    else if (word == "ldblquote")
        Emit(QChar(0x201C));
    else if (word == "rdblquote")
        Emit(QChar(0x201D));
    else if (word == "b")
        c.bold = on;
    else if (word == "i")
        c.italic = on;
    else if (word == "ul")
        c.underline = on;
    else if (word == "ulnone")
        c.underline = false;
    else if (word == "strike")
        c.strike = on;
    else if (word == "f")
        c.font = std::max(param, 0);
    else if (word == "fs")
        c.halfPoints = param > 0 ? std::min(param, 3276) : kDefaultHalfPoints;
    else if (word == "cf")
        c.color = std::max(param, 0);
    else if (word == "plain")
        c = CharProps();
    else if (word == "pard")
        p = ParaProps();
    else if (word == "ql")
        p.align = Qt::AlignLeft;
    else if (word == "qr")
        p.align = Qt::AlignRight;
    else if (word == "qc")
        p.align = Qt::AlignHCenter;
    else if (word == "qj")
        p.align = Qt::AlignJustify;
    else if (word == "li")
        p.leftTwips = param;
    else if (word == "ri")
        p.rightTwips = param;
    else if (word == "fi")
        p.firstTwips = param;
    else if (word == "sb")
        p.beforeTwips = param;
    else if (word == "sa")
        p.afterTwips = param;
    else if (word == "deff")
        m_defaultFont = std::max(param, 0);
    else if (word == "ansi")
        m_cp1252 = true;
    else if (word == "ansicpg")
        m_cp1252 = param == 1252;
    else if (word == "mac" || word == "pc" || word == "pca")
        m_cp1252 = false;
    // Everything else is formatting this reader does not show: skipped.
}

} // namespace

bool ReadRtf(const QByteArray &rtf, QTextDocument *doc, QString *error)
{
    if (!doc) {
        if (error)
            *error = QStringLiteral("no document");
        return false;
    }
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    RtfParser parser(rtf, doc);
    const bool ok = parser.Run(error);
    doc->setUndoRedoEnabled(undo);
    return ok;
}

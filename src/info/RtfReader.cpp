#include "info/RtfReader.h"

#include "info/RtfParser.h"

#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace rtf {

namespace {

// Windows-1252 for 0x80..0x9F; 0 marks the five unassigned bytes, which stay Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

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

} // namespace rtf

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
    rtf::RtfParser parser(rtf, doc);
    const bool ok = parser.Run(error);
    doc->setUndoRedoEnabled(undo);
    return ok;
}

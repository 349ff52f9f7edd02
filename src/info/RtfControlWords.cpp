#include "info/RtfParser.h"

#include <algorithm>
#include <iterator>

namespace rtf {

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

} // namespace rtf

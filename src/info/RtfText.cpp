#include "info/RtfParser.h"

#include <QFont>

namespace rtf {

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

} // namespace rtf

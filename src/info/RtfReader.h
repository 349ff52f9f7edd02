#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// A small RTF reader for the documents this program ships (Qt has none). It knows groups,
// the font and colour tables, bold/italic/underline/strike, font and size, colour, paragraph
// alignment and indents, \par \line \tab, \'hh (Windows-1252 or Latin-1), \uN with \ucN, the
// escaped braces and backslash, and skips \* and other non-text destinations and every control
// word it does not know.
//
// `doc` is cleared and filled. Returns false and sets `*error` when the input is not RTF or is
// malformed (unbalanced braces, cut off, nested too deeply); whatever could be read is kept in
// `doc` even then. Never loops or recurses on hostile input.
bool ReadRtf(const QByteArray &rtf, QTextDocument *doc, QString *error = nullptr);

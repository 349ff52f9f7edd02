#pragma once

#include <QByteArray>
#include <QString>

// The program's version strings. CMake generates them from the project's version and
// copyright into one embedded block and, for Windows, into the executable's version
// resource, so the About window, the main caption, `quillmere --version` and the file's
// properties can never disagree.

// The value of the version string `AIdent` ("ProductName", "FileDescription", "CompanyName",
// "FileVersion", "ProductVersion", "LegalCopyright", ...), or an empty text when there is none.
// On Windows it is read from the executable's version resource, elsewhere from the block.
QString GetVersionInfo(const QString &AIdent);

QString FileVersion();    // GetVersionInfo("FileVersion")
QString LegalCopyright(); // GetVersionInfo("LegalCopyright")

// "Quillmere 1.0.0", the answer to `quillmere --version`.
QString VersionLine();

// Looks `AIdent` up in a version block: lines of "key=value"; blank lines and lines starting
// with '#' are ignored, keys are case-sensitive and the first occurrence wins.
QString GetVersionInfo(const QByteArray &block, const QString &AIdent);

// The block as embedded in the program (the resource ":/VersionBlock").
QByteArray EmbeddedVersionBlock();

// Test seam: while an instance lives, every lookup above reads `block` instead of the
// embedded one (or the version resource). Instances nest.
class ScopedVersionBlock
{
public:
    explicit ScopedVersionBlock(const QByteArray &block);
    ~ScopedVersionBlock();
    ScopedVersionBlock(const ScopedVersionBlock &) = delete;
    ScopedVersionBlock &operator=(const ScopedVersionBlock &) = delete;

private:
    QByteArray m_block;
    const QByteArray *m_previous;
};

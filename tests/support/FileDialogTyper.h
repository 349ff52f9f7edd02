#pragma once

#include <QObject>
#include <QString>

#include <memory>

// Answers the next file dialog the way a person does, from inside the dialog's own event
// loop: once it is on the screen, types `path` into its file-name field and presses Enter.
class FileDialogTyper
{
public:
    explicit FileDialogTyper(const QString &path);
    ~FileDialogTyper();

    bool typed = false;
    QString suggested; // what the file-name field held when the dialog came up

private:
    std::unique_ptr<QObject> m_poll;
};

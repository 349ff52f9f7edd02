#pragma once

#include <QString>
#include <QStringList>

// The radio settings a run changes, as they were read before it, so they can be restored.
struct SavedRadioValues
{
    QString OldKeyerSpeed;
    QString OldTuneLP;
    QString OldVOX;
};

// Decodes the reply TempStr to the query LastCommand (both with their ";"). The value is
// the reply's characters after the command, without the final ";", a leading "." and
// (except for "VXC;") leading zeros; a reply no longer than the query gives an empty
// value. For "KS;", "ME0069;" and "VXC;" the value is also saved in `saved` and the
// result is a readable sentence; for any other query the result is the value itself.
// Never reads outside its input.
QString ParseRadioRespones(const QString &TempStr, const QString &LastCommand,
                           SavedRadioValues &saved);

// Longest unterminated tail kept in `pending`. The radio's frames are far shorter; a
// tail past this is noise and is dropped so a babbling peer cannot grow memory.
constexpr int MaxPendingReply = 4096;

// Removes the complete ";"-terminated frames from the front of `pending` and returns
// them, each with its ";". CR, LF, tabs and blanks between frames are dropped and so
// are empty frames. An unterminated tail stays in `pending` (without the blanks in
// front of it) unless it is longer than MaxPendingReply.
QStringList TakeFrames(QString &pending);

// The last frame that answers `query` (e.g. "KS;"): the query's command, then only
// digits or "." (at least one), then ";". "" when none does.
QString AnswerFor(const QStringList &frames, const QString &query);

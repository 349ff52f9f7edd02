#pragma once

// What a piece of the log is: the run says it, the window draws it. Each keeps its
// colour's meaning (black descriptions, grey commands, green replies, blue hints, red
// notices) in a shade that reads on the log's actual background, light or dark.
enum class LogColor
{
    Description,
    Command,
    Reply,
    Hint,
    Notice
};

#pragma once

#include <QString>

// Takes out every blank (spaces and tabs) wherever it stands and keeps every other
// character in its order: "VE3 ABCDEFGHIJ" becomes "VE3ABCDEFGHIJ", nothing is cut.
QString TidyCallSign(const QString &text);

// True for at least 3 characters drawn only from "A".."Z", "0".."9" and "/". The text must
// already be upper-cased (see UpperCase in util/Strings.h); lower case letters fail here.
// The call sign travels inside the radio command "KY DE <call>;", so a ";" would end that
// command early and let the rest be read as another one, and "<", ">", "@" and "|" steer the
// radio's Morse text; an empty call sign would put the transmitter on the air unidentified.
bool IsValidCallSign(const QString &upperCased);

#pragma once

#include "training/SavedRadioValues.h"

#include <QString>

// The radio settings a run has changed and not yet put back. Each counts from the moment
// its command is written and stops counting once its restore is written.
struct RadioChanges
{
    bool keyerSpeed = false;
    bool tuneLp = false;
    bool vox = false;
    bool band = false;
    bool mode = false;
    bool frequency = false;

    bool Any() const { return keyerSpeed || tuneLp || vox || band || mode || frequency; }
};

// For a link lost before the run could put everything back: the one red line that tells
// the operator what to set back by hand and to what, e.g. "Set back by hand: keyer speed
// 20 WPM, TUNE LP 10 W, VOX off, band 40 m, mode USB, VFO A 7.150 MHz.". Only settings
// whose earlier value was read are named (the others had their own red line then); ""
// when there is none.
QString SetBackByHandLine(const RadioChanges &changes, const SavedRadioValues &saved);

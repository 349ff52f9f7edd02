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
    // A line with "LK1;" went out and none with "LK0;" since: VFO A may still be locked.
    bool vfoLock = false;
    // "TM1;" went out and no "TM0;" since: the radio may still send meter data.
    bool meterData = false;
    // The operator's band was restored, and the run had never set that band up: the radio
    // recalled the mode and frequency the operator left there, so there is nothing of the
    // three to set back by hand. The run's own restores still send them all, as they
    // always have.
    bool placeRecalled = false;

    bool Any() const
    {
        return keyerSpeed || tuneLp || vox || band || mode || frequency || vfoLock || meterData;
    }
};

// Notes what `line`, just written to the radio, switched: the VFO lock and the meter data.
void NoteSwitches(const QString &line, RadioChanges &changes);

// For a link lost before the run could put everything back: the one red line that tells
// the operator what to set back by hand and to what, e.g. "Set back by hand: keyer speed
// 20 WPM, TUNE LP 10 W, VOX off, band 40 m, mode USB, VFO A 7.150 MHz, VFO A lock off,
// TX meter data off.". Only settings whose earlier value was read and can go back are
// named (the others had their own red line then); "" when there is none.
QString SetBackByHandLine(const RadioChanges &changes, const SavedRadioValues &saved);

// For a run that ends having changed settings whose earlier value it never read (or read
// as one the radio does not take back): the red line that names them, e.g. "Changed
// without a value to put back: the keyer speed, the TUNE LP level. Check them at the
// radio."; "" when there is none.
QString UnknownOriginalsLine(const RadioChanges &changes, const SavedRadioValues &saved);

#pragma once

#include "training/SwrReport.h"

#include <QByteArray>

// The report as CSV for a spreadsheet: one header line, then one line a stop, in the
// report's order. Numbers have a dot as decimal separator whatever the locale, and a stop
// without a reading has empty SWR and power cells. UTF-8, CR LF line ends.
QByteArray ReportCsv(const SwrReport &report);

#pragma once

// Tells assistive tools what the window's home-made controls are: the numeric fields are
// spin buttons with a value and a range, the progress track a progress bar with its value.
// Installed once; safe to call again.
void InstallAccessibleInterfaces();

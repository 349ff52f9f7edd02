#pragma once

// A mark that a program of ours is running, for the Windows installer and uninstaller: they
// must not replace or remove files a running copy holds open, and they test for the mark
// by its name (packaging/windows/quillmere.nsi). On Windows it is a named mutex held until
// the process ends; elsewhere nothing.
//
// Each program holds its own name, so the installer can say which one to close.
inline constexpr wchar_t ProgramRunningMark[] = L"Quillmere-running";
inline constexpr wchar_t SimulatorRunningMark[] = L"Quillmere-k4sim-running";

void HoldRunningMark(const wchar_t *name);

; The Windows installer. packaging/windows/make-installer stages the files and passes, with -D:
;   VERSION, VERSION_QUAD  the project's version, and in four numbers
;   COPYRIGHT  its copyright line     STAGE  the staged folder     ICON  the icon
;   OUTFILE  the installer to write    SIZE_KB  the staged files' size, in KiB
;   FILES / UNFILES / UNDIRS  include files listing the staged files, for installing and
;            for removing exactly those again, and the staged folders, deepest first
; Installed for the current user alone, so no administrator is needed and the program's
; folder is one it may write its settings file in: the shortcuts start it there.
; 64-bit like the program, so it runs where the program does (and under a 64-bit-only Wine).
;
; Exit codes besides 0 (success), 1 (cancelled) and 2 (aborted by a script):
;   3  a program of ours was running from the folder; nothing was changed
;   4  files could not be removed (in use); the uninstall entry and shortcuts are kept, so
;      the uninstall can be run again once they are free
; A silent run (/S) never waits for a person: with a program running it ends with 3 at once.
; The uninstaller removes the operator's settings and last report only when asked to (a
; question; /REMOVESETTINGS in a silent run).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define APP "Quillmere"
!define PUBLISHER "The Quillmere developers"
!define WEBSITE "https://quillmere.example.org"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
; Where an installed copy keeps its window placement (QSettings) and its last SWR report.
!define STATE_KEY "Software\${APP}"
!define STATE_FOLDER "$LOCALAPPDATA\${APP}"
!define EXIT_RUNNING 3
!define EXIT_FILES_IN_USE 4

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"

Name "${APP} ${VERSION}"
BrandingText "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

; The version installed before this one ("" for none), where, and what this install does
; to it, in words for the welcome and finish pages.
Var OldVersion
Var OldFolder
Var WelcomeText
Var FinishText
; The uninstaller: remove the operator's settings and last report too.
Var RemoveSettings

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEPAGE_TEXT "$WelcomeText"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
; An upgrade goes where the earlier version is: its settings file is there.
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipFolderOnUpgrade
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$FinishText"
!define MUI_FINISHPAGE_RUN "$INSTDIR\quillmere.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Each program holds a named mutex while it runs (src/util/RunningMark.h); the installer
; and the uninstaller each need their own copy of these functions.
!macro RunningPrograms prefix
; $0 := the name of a program of ours that is running, or "".
Function ${prefix}FindRunning
  Push $1
  StrCpy $0 ""
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Quillmere-running") p .r1'
  ${If} $1 P<> 0
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 "${APP}"
  ${Else}
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Quillmere-k4sim-running") p .r1'
    ${If} $1 P<> 0
      System::Call 'kernel32::CloseHandle(p r1)'
      StrCpy $0 "${APP} radio simulator"
    ${EndIf}
  ${EndIf}
  Pop $1
FunctionEnd

; Returns once none is running. The operator closes it: the program puts the radio's TUNE
; off and may ask a question as it closes, which an installer closing it would hide.
; Cancel, and a silent run, end here with nothing changed.
Function ${prefix}WaitUntilClosed
  Push $0
  ${Do}
    Call ${prefix}FindRunning
    ${If} $0 == ""
      ${Break}
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel ${EXIT_RUNNING}
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "$0 is running. Please close it (File > Exit), then choose Retry.$\r$\n$\r$\nCancel stops here; nothing has been changed." \
      IDRETRY retry
    SetErrorLevel ${EXIT_RUNNING}
    Quit
    retry:
  ${Loop}
  Pop $0
FunctionEnd
!macroend
!insertmacro RunningPrograms ""
!insertmacro RunningPrograms "un."

Function .onInit
  SetShellVarContext current
  ReadRegStr $OldVersion HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ReadRegStr $OldFolder HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $OldVersion == ""
  ${OrIfNot} ${FileExists} "$OldFolder\uninstall.exe"
    StrCpy $OldVersion ""
    StrCpy $WelcomeText "This will install ${APP} ${VERSION}, the KAT500 tuner trainer for the K4, for your user.$\r$\n$\r$\nClick Next to continue."
    StrCpy $FinishText "${APP} ${VERSION} has been installed."
    Return
  ${EndIf}
  ${VersionCompare} "${VERSION}" "$OldVersion" $0
  ${If} $0 == 0
    StrCpy $1 "reinstalled"
  ${ElseIf} $0 == 1
    StrCpy $1 "upgraded to ${VERSION}"
  ${Else}
    StrCpy $1 "replaced by the older version ${VERSION}"
  ${EndIf}
  StrCpy $WelcomeText "${APP} $OldVersion is installed in $OldFolder. It will be $1 in the same folder; your settings and last SWR report are kept.$\r$\n$\r$\nClick Next to continue."
  StrCpy $FinishText "${APP} $OldVersion has been $1 in $OldFolder."
FunctionEnd

Function SkipFolderOnUpgrade
  ${If} $OldVersion != ""
    Abort
  ${EndIf}
FunctionEnd

Section "Install"
  SetShellVarContext current
  Call WaitUntilClosed

  ; The earlier version's own uninstaller takes away exactly its files (one the new version
  ; no longer has would be left behind, a Qt plugin of an older Qt among them), silently,
  ; so it keeps the settings. Run in place (_?=), it does not copy itself away and returns
  ; its exit code.
  ${If} $OldVersion != ""
    DetailPrint "Removing ${APP} $OldVersion from $OldFolder; your settings stay."
    ClearErrors
    ExecWait '"$OldFolder\uninstall.exe" /S _?=$OldFolder' $0
    ${If} ${Errors}
    ${OrIf} $0 <> 0
    ${OrIf} ${FileExists} "$OldFolder\quillmere.exe"
      MessageBox MB_OK|MB_ICONSTOP \
        "${APP} $OldVersion in $OldFolder could not be removed (exit code $0); its files may be in use. Close every program started from that folder and run this installer again." \
        /SD IDOK
      SetErrorLevel ${EXIT_FILES_IN_USE}
      Quit
    ${EndIf}
    Delete "$OldFolder\uninstall.exe"
    RMDir "$OldFolder"
  ${EndIf}

  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${APP}"
  CreateShortCut "$SMPROGRAMS\${APP}\${APP}.lnk" "$INSTDIR\quillmere.exe"
  CreateShortCut "$SMPROGRAMS\${APP}\${APP} radio simulator.lnk" "$INSTDIR\quillmere-k4sim.exe"
  CreateShortCut "$SMPROGRAMS\${APP}\Uninstall ${APP}.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${WEBSITE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillmere.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetShellVarContext current
  StrCpy $RemoveSettings 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    StrCpy $RemoveSettings 1
  ${EndIf}
FunctionEnd

; Removes what was installed, file by file, and the folders only once empty: the operator's
; Quillmere.ini, written beside the program, stays with the folder that holds it unless the
; operator asks for it to go.
Section "Uninstall"
  SetShellVarContext current
  Call un.WaitUntilClosed

  ClearErrors
  !include "${UNFILES}"
  ${If} ${Errors}
    ; Something still holds a file open. The uninstaller and the entry that starts it stay,
    ; so the rest can be removed once it is free.
    MessageBox MB_OK|MB_ICONSTOP \
      "Some files in $INSTDIR could not be removed because they are in use. Close every program started from that folder, then uninstall ${APP} again." \
      /SD IDOK
    SetErrorLevel ${EXIT_FILES_IN_USE}
    Abort "Some files could not be removed."
  ${EndIf}
  !include "${UNDIRS}"

  ${IfNot} ${Silent}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "Also remove your ${APP} settings (Quillmere.ini, QuillmereSWR.txt, the window's placement) and the last SWR report?$\r$\n$\r$\nChoose No to keep them for a later install." \
      IDNO keep_settings
    StrCpy $RemoveSettings 1
    keep_settings:
  ${EndIf}
  ${If} $RemoveSettings == 1
    Delete "$INSTDIR\Quillmere.ini"
    Delete "$INSTDIR\QuillmereSWR.txt"
    Delete "${STATE_FOLDER}\LastSwrReport.json"
    RMDir "${STATE_FOLDER}"
    DeleteRegKey HKCU "${STATE_KEY}"
  ${EndIf}

  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APP}\${APP}.lnk"
  Delete "$SMPROGRAMS\${APP}\${APP} radio simulator.lnk"
  Delete "$SMPROGRAMS\${APP}\Uninstall ${APP}.lnk"
  RMDir "$SMPROGRAMS\${APP}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

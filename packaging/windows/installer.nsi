; The Windows installer of Zestwick Companion: per user, no administrator rights,
; into %LOCALAPPDATA%\Programs\Zestwick Companion, so the program can update
; itself. Built on Linux with makensis (packaging/windows/build-installer.sh):
;   makensis -DVERSION=X.Y.Z -DSTAGE=FOLDER -DOUTFILE=SETUP.exe installer.nsi
; STAGE holds the files to install (zestwick-cli.exe, and zestwick-companion.exe
; when the build has the desktop program).
;
; Switches: /S installs silently; /passive shows the progress and asks nothing
; (what the program's self-update runs); /D=FOLDER picks another folder.
; Installing over an installed copy replaces it in place. Files of a running
; copy are moved aside first (a running program can be renamed, not
; overwritten) and removed by the next install or the uninstaller.
; Uninstalling keeps %APPDATA%\ZestwickCompanion (preferences) and the sign-in
; in the Credential Manager.

Unicode true
Target amd64-unicode
!ifndef VERSION
  !error "VERSION is required"
!endif
!ifndef STAGE
  !error "STAGE is required"
!endif
!ifndef OUTFILE
  !define OUTFILE "zestwick-companion-${VERSION}-windows-x86_64-setup.exe"
!endif

!define PRODUCT "Zestwick Companion"
!define PUBLISHER "Zestwick"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZestwickCompanion"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "ZestwickCompanion"
!define PREFS_FOLDER "ZestwickCompanion"

; What the Start-menu shortcut opens: the desktop program when this build has it.
!if /FileExists "${STAGE}/zestwick-companion.exe"
  !define PROGRAM "zestwick-companion.exe"
!else
  !define PROGRAM "zestwick-cli.exe"
!endif

; ICON, when given, is the program's icon for both wizards.
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An installed copy is upgraded where it is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

Var Passive

!define MUI_ABORTWARNING
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!define MUI_WELCOMEPAGE_TEXT "This removes ${PRODUCT} from this computer.$\r$\n$\r$\nYour preferences and your sign-in are kept, so a later install starts where you left off. To remove them as well, sign out in the program before uninstalling and then delete the folder %APPDATA%\${PREFS_FOLDER}."
!insertmacro MUI_UNPAGE_WELCOME
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${PRODUCT} needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  StrCpy $Passive 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/passive" $1
  ${IfNot} ${Errors}
    StrCpy $Passive 1
    SetAutoClose true
  ${EndIf}
FunctionEnd

Function SkipWhenPassive
  ${If} $Passive == 1
    Abort
  ${EndIf}
FunctionEnd

; Moves a file of an installed copy aside so the new one can take its name
; even while that copy runs.
!macro MoveAside NAME
  Delete "$INSTDIR\${NAME}.old"
  ${If} ${FileExists} "$INSTDIR\${NAME}"
    Rename "$INSTDIR\${NAME}" "$INSTDIR\${NAME}.old"
  ${EndIf}
!macroend

Section "${PRODUCT}" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  !insertmacro MoveAside "zestwick-cli.exe"
  !insertmacro MoveAside "zestwick-companion.exe"
  SetOverwrite on
  ClearErrors
  File /r "${STAGE}/*"
  ; A file that could not be written fails the install (a silent or passive
  ; install would otherwise go on with the old file and report success).
  ${If} ${Errors}
    SetErrorLevel 2
    Abort "A file of ${PRODUCT} could not be replaced. Close ${PRODUCT} and run the installer again."
  ${EndIf}
  ; Left over by an earlier version that had the desktop program.
  !if "${PROGRAM}" == "zestwick-cli.exe"
    Delete "$INSTDIR\zestwick-companion.exe"
  !endif
  ; The moved-aside files go now unless their program still runs.
  Delete "$INSTDIR\zestwick-cli.exe.old"
  Delete "$INSTDIR\zestwick-companion.exe.old"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\${PROGRAM}$\",0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Uninstall"
  ; The programs first: while one runs its file stays, and the uninstall stops
  ; with everything else in place, so it can be run again once it is closed.
  Delete "$INSTDIR\zestwick-cli.exe"
  Delete "$INSTDIR\zestwick-cli.exe.old"
  Delete "$INSTDIR\zestwick-companion.exe"
  Delete "$INSTDIR\zestwick-companion.exe.old"
  ${If} ${FileExists} "$INSTDIR\zestwick-cli.exe*"
  ${OrIf} ${FileExists} "$INSTDIR\zestwick-companion.exe*"
    SetErrorLevel 2
    MessageBox MB_ICONEXCLAMATION "${PRODUCT} is still running. Quit it (tray icon, Quit) and uninstall again." /SD IDOK
    Abort "${PRODUCT} is still running."
  ${EndIf}
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DetailPrint "Your preferences (%APPDATA%\${PREFS_FOLDER}) and your sign-in were kept."
SectionEnd

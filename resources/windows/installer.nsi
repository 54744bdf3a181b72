; The Windows installer, made by makensis (the Windows build runs it; see the
; top CMakeLists.txt). A 64-bit installer that puts
;   Tarvo.scr            into the 64-bit system folder, where the Screen Saver
;                        Settings dialog lists it;
;   README.md,           into $PROGRAMFILES64\Tarvo, where Tarvo.scr looks for
;   THIRD-PARTY-NOTICES  its README (installedReadme() in system_win32.cpp),
;   .txt and             and the licence notices of the libraries in it;
;   uninstall.exe
; an entry in the installed-programs list, and, when asked, Tarvo as the
; user's current screen saver. The uninstaller takes all of that away again
; and leaves the user's settings, feed list and cache.
;
; Defines from the command line (makensis -DNAME=VALUE):
;   VERSION  the project's version, x.y.z
;   SCR      the built Tarvo.scr
;   README   the README to install
;   NOTICES  the libraries' licence notices
;   ICON     the program's icon
;   OUTFILE  the installer to write
;
; The installer's command line:
;   /S         silent: installs without a question and leaves the current
;              screen saver alone...
;   /CURRENT   ...unless this is given too
; It ends with 0 when installed; with 2, having changed nothing, when
; Tarvo.scr is running (as the screen saver, or as the preview in the Screen
; Saver Settings) and the user cancels, or at once when silent.

!ifndef VERSION | SCR | README | NOTICES | ICON | OUTFILE
  !error "makensis needs -DVERSION= -DSCR= -DREADME= -DNOTICES= -DICON= -DOUTFILE="
!endif

Unicode true
; Debian's makensis makes 32-bit installers unless told otherwise.
Target amd64-unicode
SetCompressor lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include Sections.nsh
!include FileFunc.nsh
!include x64.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvo"
!define DESKTOP_KEY "Control Panel\Desktop"
!define SYSTEM_FOLDER "$WINDIR\System32"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATE_AND_TELL 3  ; SPIF_UPDATEINIFILE | SPIF_SENDCHANGE

Name "Tarvo"
OutFile "${OUTFILE}"
BrandingText "Tarvo ${VERSION}"
; Fixed (.onInit ignores /D=): Tarvo.scr looks for its README there.
InstallDir "$PROGRAMFILES64\Tarvo"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_COMPONENTSPAGE_TEXT_TOP "Tarvo.scr goes into the Windows system folder, where the Screen Saver Settings list it."
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Tarvo screen saver"
VIAddVersionKey "CompanyName" "Tarvo developers"
VIAddVersionKey "FileDescription" "Tarvo screen saver setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Tarvo developers"

; Both halves are 64-bit programs already; this keeps them to the 64-bit
; registry and system folder should they ever be built for x86.
!macro NativeViews
  SetRegView 64
  ${DisableX64FSRedirection}
!macroend

Section "Tarvo screen saver" SecProgram
  SectionIn RO
  SetOutPath "${SYSTEM_FOLDER}"
  ; A running Tarvo.scr cannot be written over: say so, and stop rather than
  ; leave the old one in place unnoticed.
  SetOverwrite try
  retry:
    ClearErrors
    File "/oname=Tarvo.scr" "${SCR}"
    ${If} ${Errors}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Tarvo.scr is in use: the screen saver or its preview in the Screen Saver Settings is running.$\r$\n$\r$\nClose them and click Retry, or click Cancel to stop." \
        /SD IDCANCEL IDRETRY retry
      SetErrorLevel 2
      Abort "Tarvo.scr is in use and was not replaced: close the screen saver and the Screen Saver Settings, then install again."
    ${EndIf}
  SetOverwrite on

  SetOutPath "$INSTDIR"
  File "/oname=README.md" "${README}"
  File "/oname=THIRD-PARTY-NOTICES.txt" "${NOTICES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The installed-programs list. One fixed key: installing again updates it.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tarvo"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tarvo developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "${SYSTEM_FOLDER}\Tarvo.scr,0"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  ${GetSize} "${SYSTEM_FOLDER}" "/M=Tarvo.scr /S=0K /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Make Tarvo the current screen saver" SecCurrent
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "${SYSTEM_FOLDER}\Tarvo.scr"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  ; What the Screen Saver Settings do too: running programs hear of it now.
  System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATE_AND_TELL})'
SectionEnd

Function .onInit
  !insertmacro NativeViews
  StrCpy $INSTDIR "$PROGRAMFILES64\Tarvo"
  ${If} ${Silent}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/CURRENT" $1
    ${If} ${Errors}
      !insertmacro UnselectSection ${SecCurrent}
    ${EndIf}
  ${EndIf}
FunctionEnd

; The last part of a path (after its last \ or /), without quotes.
Function un.FileNameOf
  Exch $0
  Push $1
  Push $2
  StrLen $1 $0
  ${Do}
    IntOp $1 $1 - 1
    ${IfThen} $1 < 0 ${|} ${ExitDo} ${|}
    StrCpy $2 $0 1 $1
    ${IfThen} $2 == "\" ${|} ${ExitDo} ${|}
    ${IfThen} $2 == "/" ${|} ${ExitDo} ${|}
  ${Loop}
  IntOp $1 $1 + 1
  StrCpy $0 $0 "" $1
  StrCpy $2 $0 1
  ${IfThen} $2 == '"' ${|} StrCpy $0 $0 "" 1 ${|}
  StrCpy $2 $0 "" -1
  ${IfThen} $2 == '"' ${|} StrCpy $0 $0 -1 ${|}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

Function un.onInit
  !insertmacro NativeViews
FunctionEnd

Section "Uninstall"
  ; The current screen saver is cleared when it is Tarvo, wherever it was
  ; put; the user's settings, feed list and cache stay.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  Push $0
  Call un.FileNameOf
  Pop $0
  ${If} $0 == "Tarvo.scr"  ; case-insensitive
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 0, p 0, i ${SPIF_UPDATE_AND_TELL})'
  ${EndIf}

  ; A running Tarvo.scr goes when Windows restarts.
  Delete /REBOOTOK "${SYSTEM_FOLDER}\Tarvo.scr"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Last: a caller that waits for the folder to go knows the rest is done.
  RMDir "$INSTDIR"
  ${If} ${RebootFlag}
    MessageBox MB_OK|MB_ICONINFORMATION "Tarvo.scr is in use: it will be removed when Windows restarts." /SD IDOK
  ${EndIf}
SectionEnd

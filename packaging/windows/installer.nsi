; The Windows installer (NSIS, Debian's makensis; scripts/windows builds it
; beside the zip). It installs the game for the player alone, without
; administrator rights, in %LOCALAPPDATA%\Programs\Tappaloo, or, when the
; player chooses it and the installer runs with the rights (run as
; administrator), for every user of the machine in Program Files. A
; Start-menu entry "Tappaloo v2" (and a desktop shortcut if asked), an entry
; under Settings > Apps that removes it, and a marker beside the game
; (tappaloo.installed) by which the game knows it is installed and keeps its
; save in the player's own %APPDATA%\Tappaloo, which the uninstaller leaves.
;
;   makensis -DVERSION=2.3 -DSTAGE=<the zip's folder> -DICON=<.ico> -DOUT=<setup.exe> installer.nsi
;   setup.exe /S             silent, for the current user
;   setup.exe /S /AllUsers   silent, for every user (run as administrator)
;   uninstall.exe /S         silent removal
Target amd64-unicode  ; a 64-bit installer for a 64-bit game (Unicode: Turkish names)
SetCompressor /SOLID lzma
; The same bytes from the same files, whenever they are built: no file's
; time goes into the installer.
SetDateSave off
!include MUI2.nsh
!include nsDialogs.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define NAME "Tappaloo v2"
!define PUBLISHER "Tappaloo v2 developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tappaloo"

Name "${NAME}"
OutFile "${OUT}"
RequestExecutionLevel user
ShowInstDetails show
ShowUninstDetails show
BrandingText "${NAME} ${VERSION}"
InstallDir "$LOCALAPPDATA\Programs\Tappaloo"

VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1055 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1055 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1055 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1055 "FileDescription" "${NAME} kurulumu"
VIAddVersionKey /LANG=1055 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1055 "LegalCopyright" "MIT; raylib: zlib/libpng"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tappaloo.exe"
!define MUI_UNFINISHPAGE_NOAUTOCLOSE

Var AllUsers      ; 1: installed for every user of the machine
Var ForMe         ; the choice page's buttons
Var ForEveryone

!insertmacro MUI_PAGE_WELCOME
Page custom WhoPage WhoPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "Turkish"

; Whether the installer runs with the rights to install for every user.
!macro HasTheRights out
  UserInfo::GetAccountType
  Pop ${out}
!macroend

Function ForEveryUser
  StrCpy $AllUsers 1
  SetShellVarContext all
  StrCpy $INSTDIR "$PROGRAMFILES64\Tappaloo"
FunctionEnd

Function .onInit
  StrCpy $AllUsers 0
  SetShellVarContext current
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    !insertmacro HasTheRights $R2
    ${If} $R2 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "Herkes için kurmak, kurulumu yönetici olarak çalıştırmayı gerektirir." /SD IDOK
      Abort
    ${EndIf}
    Call ForEveryUser
  ${EndIf}
FunctionEnd

; For me alone, or for everyone (only with the rights).
Function WhoPage
  !insertmacro MUI_HEADER_TEXT "Kimin için kurulsun?" "Tappaloo v2'yi yalnızca kendiniz için ya da bu bilgisayarı kullanan herkes için kurabilirsiniz."
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateRadioButton} 0 10u 100% 12u "Yalnızca benim için (yönetici izni gerekmez)"
  Pop $ForMe
  ${NSD_CreateRadioButton} 0 30u 100% 12u "Bu bilgisayardaki herkes için"
  Pop $ForEveryone
  !insertmacro HasTheRights $R1
  ${If} $R1 != "Admin"
    EnableWindow $ForEveryone 0
    ${NSD_CreateLabel} 12u 46u 95% 24u "Herkes için kurmak için kurulumu yönetici olarak çalıştırın."
    Pop $R2
  ${EndIf}
  ${If} $AllUsers == 1
    ${NSD_Check} $ForEveryone
  ${Else}
    ${NSD_Check} $ForMe
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function WhoPageLeave
  ${NSD_GetState} $ForEveryone $R0
  ${If} $R0 == ${BST_CHECKED}
    Call ForEveryUser
  ${Else}
    StrCpy $AllUsers 0
    SetShellVarContext current
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Tappaloo"
  ${EndIf}
FunctionEnd

Section "Tappaloo v2" SecGame
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\tappaloo.exe"
  File "${STAGE}\tappaloo-save.exe"
  File "${STAGE}\README.md"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\raylib-LICENSE.txt"
  SetOutPath "$INSTDIR\images"
  File /r "${STAGE}\images\*.*"
  SetOutPath "$INSTDIR"
  ; The game knows it is installed by this file beside it.
  FileOpen $R0 "$INSTDIR\tappaloo.installed" w
  FileWrite $R0 "${NAME} ${VERSION}$\r$\n"
  FileClose $R0
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\tappaloo.exe" "" "$INSTDIR\tappaloo.exe" 0
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tappaloo.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $R0
  ; Where the uninstaller finds the install's mode.
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "AllUsers" $AllUsers
SectionEnd

Section /o "Masaüstü kısayolu" SecDesktop
  CreateShortCut "$DESKTOP\${NAME}.lnk" "$INSTDIR\tappaloo.exe" "" "$INSTDIR\tappaloo.exe" 0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecGame} "Oyun, resimleri ve sesleri, kayıt okuyucu ve Başlat menüsü girdisi."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "Masaüstüne bir Tappaloo v2 kısayolu."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; The uninstaller works in the mode its install was made in: the entry it
; finds under the player's own key is a current-user install.
Function un.onInit
  SetShellVarContext current
  ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R1 != "$INSTDIR"
    SetShellVarContext all
    !insertmacro HasTheRights $R2
    ${If} $R2 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "Herkes için kurulan Tappaloo v2'yi kaldırmak için kaldırıcıyı yönetici olarak çalıştırın." /SD IDOK
      Abort
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\tappaloo.exe"
  Delete "$INSTDIR\tappaloo-save.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\raylib-LICENSE.txt"
  Delete "$INSTDIR\tappaloo.installed"
  RMDir /r "$INSTDIR\images"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$DESKTOP\${NAME}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; The saves are the player's: left where they are, and said so.
  SetShellVarContext current
  DetailPrint "Kayıtlarınız silinmedi: $APPDATA\Tappaloo"
  IfSilent +2
    MessageBox MB_OK|MB_ICONINFORMATION "Tappaloo v2 kaldırıldı. Kayıtlarınız silinmedi: $APPDATA\Tappaloo (oyunu yeniden kurarsanız kaldığınız yerden devam edersiniz)."
SectionEnd

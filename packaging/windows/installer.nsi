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
; An install over an earlier one makes the folder exactly this version's
; (what the earlier one shipped and this one does not is removed) and is
; offered the folder the earlier one was installed to. The marker also says
; which kind of install the folder holds (for me alone, or for everyone):
; its uninstaller removes only what its own install wrote, and leaves the
; Apps entry and shortcuts that another install has since taken over. A
; file, the uninstaller or a shortcut that cannot be written stops the
; install before the Apps entry is written (in silent mode: a non-zero exit);
; a running game is asked to close first. Every text it shows is its own
; (lang/: NSIS's and Modern UI's strings in Tappaloo's Turkish).
;
;   makensis -DVERSION=2.3 -DSTAGE=<the zip's folder> -DICON=<.ico> -DWEB=<https://...> -DOUT=<setup.exe> installer.nsi
;   setup.exe /S [/D=C:\folder]             silent, for the current user
;   setup.exe /S /AllUsers [/D=C:\folder]   silent, for every user (run as administrator)
;   uninstall.exe /S                         silent removal
; Exit status 0 when installed (removed); otherwise non-zero, and in silent
; mode nothing is asked (a running game is not closed for you).
Target amd64-unicode  ; a 64-bit installer for a 64-bit game (Unicode: Turkish names)
SetCompressor /SOLID lzma
; The same bytes from the same files, whenever they are built: no file's
; time goes into the installer.
SetDateSave off
; Sharp pages on a screen scaled above 100 %.
ManifestDPIAware true
; A file that cannot be written is never skipped: Retry or stop (silent: stop).
AllowSkipFiles off
!include MUI2.nsh
!include nsDialogs.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define NAME "Tappaloo v2"
!define PUBLISHER "Tappaloo v2 developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tappaloo"
; How an install for everyone is named in Apps and the Start menu, apart
; from a player's own install beside it.
!define ALL_USERS_NAME "${NAME} (tüm kullanıcılar)"
!define MARKER "tappaloo.installed"
!ifndef WEB
  !error "-DWEB=<the maker's web address, https://...> is needed (scripts/windows passes it)"
!endif

Name "${NAME}"
OutFile "${OUT}"
RequestExecutionLevel user
ShowInstDetails show
ShowUninstDetails show
BrandingText "${NAME} ${VERSION}"
InstallDir "$LOCALAPPDATA\Programs\Tappaloo"
; A second run offers the folder the player's own install went to.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1055 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1055 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1055 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1055 "FileDescription" "${NAME} kurulumu"
VIAddVersionKey /LANG=1055 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1055 "LegalCopyright" "MIT; raylib: zlib/libpng"

Var AllUsers      ; 1: installed (being installed) for every user of the machine
Var ForMe         ; the choice page's buttons
Var ForEveryone
Var MineFolder    ; the folder each kind of install goes to: the one found, or typed
Var AllFolder
Var Title         ; the Apps entry's and shortcuts' name for this kind of install
Var SaveFolder    ; where the player's saves are (the uninstaller's pages say so)
Var Why           ; what stops the install, in the player's words

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tappaloo.exe"
!define MUI_UNFINISHPAGE_NOAUTOCLOSE

!insertmacro MUI_PAGE_WELCOME
Page custom WhoPage WhoPageLeave
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(^NameDA) aşağıdaki klasörden kaldırılacak. Kayıtlarınız silinmez: $SaveFolder klasöründe kalır ve oyunu yeniden kurarsanız kaldığınız yerden devam edersiniz. $_CLICK"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Klasör:"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGEEX "${__FILEDIR__}\lang" "Turkish"

; Whether the installer runs with the rights to install for every user.
!macro HasTheRights out
  UserInfo::GetAccountType
  Pop ${out}
!macroend

; The installer and the uninstaller each wait for a running game to be
; closed before they change anything: its window is open, or the game's
; program in this folder cannot be opened for writing (Windows keeps a
; running program's file). Retry looks again; Cancel (and silent mode)
; stops with nothing changed.
!macro WaitForTheGameClosed un
Function ${un}WaitForTheGameClosed
  look:
    StrCpy $R0 0
    FindWindow $R1 "" "${NAME}"
    ${If} $R1 <> 0
      StrCpy $R0 1
    ${EndIf}
    ${If} ${FileExists} "$INSTDIR\tappaloo.exe"
      ClearErrors
      FileOpen $R1 "$INSTDIR\tappaloo.exe" a
      ${If} ${Errors}
        StrCpy $R0 1
      ${Else}
        FileClose $R1
      ${EndIf}
    ${EndIf}
    ${If} $R0 == 1
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${NAME} şu anda açık. Oyunu kapatın (ilerlemeniz kaydedilir), sonra Yeniden Dene'ye basın.$\r$\n$\r$\nVazgeçerseniz hiçbir şey değişmez." /SD IDCANCEL IDRETRY look
      DetailPrint "${NAME} açık olduğu için durduruldu; hiçbir şey değişmedi."
      SetErrorLevel 3
      Abort
    ${EndIf}
FunctionEnd
!macroend
!insertmacro WaitForTheGameClosed ""
!insertmacro WaitForTheGameClosed "un."

; The name this kind of install goes by.
!macro NameTheInstall
  ${If} $AllUsers == 1
    StrCpy $Title "${ALL_USERS_NAME}"
  ${Else}
    StrCpy $Title "${NAME}"
  ${EndIf}
!macroend

Function ForEveryUser
  StrCpy $AllUsers 1
  SetShellVarContext all
  StrCpy $INSTDIR $AllFolder
FunctionEnd

Function ForMeAlone
  StrCpy $AllUsers 0
  SetShellVarContext current
  StrCpy $INSTDIR $MineFolder
FunctionEnd

Function .onInit
  ; The folder each kind of install is offered: where it was installed
  ; before, else the usual one. A folder given with /D= is the one asked for.
  ReadRegStr $MineFolder HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $MineFolder == ""
    StrCpy $MineFolder "$LOCALAPPDATA\Programs\Tappaloo"
  ${EndIf}
  ReadRegStr $AllFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $AllFolder == ""
    StrCpy $AllFolder "$PROGRAMFILES64\Tappaloo"
  ${EndIf}
  StrCpy $R3 $INSTDIR  ; /D=, or the player's earlier folder, or the usual one
  StrCpy $R6 $MineFolder
  StrCpy $AllUsers 0
  SetShellVarContext current
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    !insertmacro HasTheRights $R2
    ${If} $R2 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "Herkes için kurmak için kurulumu yönetici olarak çalıştırın." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    ${If} $R3 != $R6
      StrCpy $AllFolder $R3
    ${EndIf}
    Call ForEveryUser
  ${Else}
    StrCpy $MineFolder $R3
    ; Installed for everyone before, and not for this player: the same kind
    ; is offered first, where the rights allow it.
    ReadRegStr $R4 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $R5 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    !insertmacro HasTheRights $R2
    ${If} $R4 == ""
    ${AndIf} $R5 != ""
    ${AndIf} $R3 == $R6
    ${AndIf} $R2 == "Admin"
    ${AndIfNot} ${Silent}
      Call ForEveryUser
    ${EndIf}
  ${EndIf}
FunctionEnd

; For me alone, or for everyone (only with the rights).
Function WhoPage
  ; A folder typed on the next page is kept for its kind when coming back.
  ${If} $AllUsers == 1
    StrCpy $AllFolder $INSTDIR
  ${Else}
    StrCpy $MineFolder $INSTDIR
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Kimin için kurulsun?" "${NAME} oyununu yalnızca kendiniz için ya da bu bilgisayarı kullanan herkes için kurabilirsiniz."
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
    Call ForMeAlone
  ${EndIf}
FunctionEnd

; Why the folder cannot take this install ($Why), or "" when it can: it
; holds another install's files (an images folder not Tappaloo's), or the
; other kind of install lives there.
Function CheckTheFolder
  StrCpy $Why ""
  ${If} ${FileExists} "$INSTDIR\images\*.*"
  ${AndIfNot} ${FileExists} "$INSTDIR\${MARKER}"
  ${AndIfNot} ${FileExists} "$INSTDIR\tappaloo.exe"
    StrCpy $Why "$INSTDIR klasöründe Tappaloo v2'ye ait olmayan bir images klasörü var. Oyun için boş bir klasör seçin."
    Return
  ${EndIf}
  ${If} $AllUsers == 1
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $R1 "yalnızca sizin için"
  ${Else}
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $R1 "herkes için"
  ${EndIf}
  ${If} $R0 == $INSTDIR
    StrCpy $Why "$INSTDIR klasöründe $R1 kurulmuş bir Tappaloo v2 var. Onu güncellemek için önceki sayfada aynı seçeneği seçin ya da başka bir klasör seçin."
  ${EndIf}
FunctionEnd

Function FolderPageLeave
  Call CheckTheFolder
  ${If} $Why != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION $Why
    Abort  ; stays on the page
  ${EndIf}
FunctionEnd

; Stops the install: said in the player's words, then a non-zero exit.
!macro Fail text
  MessageBox MB_OK|MB_ICONSTOP "${text}" /SD IDOK
  DetailPrint "${text}"
  SetErrorLevel 2
  Abort
!macroend

Section "Tappaloo v2" SecGame
  SectionIn RO
  Call CheckTheFolder
  ${If} $Why != ""
    !insertmacro Fail "$Why"
  ${EndIf}
  Call WaitForTheGameClosed
  ClearErrors
  CreateDirectory "$INSTDIR"
  ${If} ${Errors}
    !insertmacro Fail "$INSTDIR klasörü oluşturulamadı. Yazabildiğiniz bir klasör seçin ya da herkes için kurmak için kurulumu yönetici olarak çalıştırın."
  ${EndIf}
  ; The marker is written first: a folder that cannot take it takes nothing.
  ClearErrors
  FileOpen $R0 "$INSTDIR\${MARKER}" w
  ${If} ${Errors}
    !insertmacro Fail "$INSTDIR klasörüne yazılamadı. Yazabildiğiniz bir klasör seçin ya da herkes için kurmak için kurulumu yönetici olarak çalıştırın."
  ${EndIf}
  FileWrite $R0 "; ${NAME} ${VERSION}: the game knows it is installed by this file$\r$\n"
  FileClose $R0
  ; What an earlier version put here goes: the pictures are exactly this
  ; version's (the game refuses a picture folder of another size).
  RMDir /r "$INSTDIR\images"
  ${If} ${FileExists} "$INSTDIR\images\*.*"
    !insertmacro Fail "$INSTDIR\images klasöründeki eski dosyalar silinemedi."
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "${STAGE}\tappaloo.exe"
  File "${STAGE}\tappaloo-save.exe"
  File "${STAGE}\README.md"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\raylib-LICENSE.txt"
  SetOutPath "$INSTDIR\images"
  File /r "${STAGE}\images\*.*"
  SetOutPath "$INSTDIR"
  ; Which kind of install this folder holds: its uninstaller reads it.
  WriteINIStr "$INSTDIR\${MARKER}" "install" "version" "${VERSION}"
  WriteINIStr "$INSTDIR\${MARKER}" "install" "allUsers" $AllUsers
  ClearErrors
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
    !insertmacro Fail "Kaldırıcı yazılamadı: $INSTDIR\uninstall.exe"
  ${EndIf}
  !insertmacro NameTheInstall
  ClearErrors
  CreateShortCut "$SMPROGRAMS\$Title.lnk" "$INSTDIR\tappaloo.exe" "" "$INSTDIR\tappaloo.exe" 0
  ${If} ${Errors}
    !insertmacro Fail "Başlat menüsü kısayolu yazılamadı: $SMPROGRAMS\$Title.lnk"
  ${EndIf}
SectionEnd

Section /o "Masaüstü kısayolu" SecDesktop
  ClearErrors
  CreateShortCut "$DESKTOP\$Title.lnk" "$INSTDIR\tappaloo.exe" "" "$INSTDIR\tappaloo.exe" 0
  ${If} ${Errors}
    !insertmacro Fail "Masaüstü kısayolu yazılamadı: $DESKTOP\$Title.lnk"
  ${EndIf}
SectionEnd

; The Apps entry, last: written only once everything else is in place.
Section "-Apps entry"
  ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
  DeleteRegValue SHCTX "${UNINSTALL_KEY}" "AllUsers"  ; where earlier installers kept the kind
  ClearErrors
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "$Title"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${WEB}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tappaloo.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $R0
  ${If} ${Errors}
    !insertmacro Fail "Ayarlar > Uygulamalar girdisi yazılamadı."
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecGame} "Oyun, resimleri ve şarkıları, kayıt dosyası aracı (tappaloo-save.exe) ve Başlat menüsündeki kısayolu."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "Masaüstüne bir Tappaloo v2 kısayolu."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; The uninstaller works in the mode its own install was made in, as the
; marker beside it says (an uninstaller of an earlier version's install,
; without it: the Apps entry that names this folder says).
Function un.onInit
  SetShellVarContext current
  StrCpy $SaveFolder "$APPDATA\Tappaloo"
  ReadINIStr $AllUsers "$INSTDIR\${MARKER}" "install" "allUsers"
  ${If} $AllUsers == ""
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $R2 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R1 == $INSTDIR
    ${AndIf} $R2 != $INSTDIR
      StrCpy $AllUsers 1
    ${Else}
      StrCpy $AllUsers 0
    ${EndIf}
  ${EndIf}
  ${If} $AllUsers == 1
    SetShellVarContext all
    !insertmacro HasTheRights $R2
    ${If} $R2 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "Herkes için kurulan ${NAME} oyununu kaldırmak için kaldırıcıyı yönetici olarak çalıştırın." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
  !insertmacro NameTheInstall
FunctionEnd

Section "Uninstall"
  Call un.WaitForTheGameClosed
  Delete "$INSTDIR\tappaloo.exe"
  Delete "$INSTDIR\tappaloo-save.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\raylib-LICENSE.txt"
  Delete "$INSTDIR\${MARKER}"
  RMDir /r "$INSTDIR\images"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The Apps entry and the shortcuts are this install's only while the
  ; entry names this folder: another install of the same kind may have
  ; taken them over since (its own folder), and keeps them.
  ReadRegStr $R0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    Delete "$SMPROGRAMS\$Title.lnk"
    Delete "$DESKTOP\$Title.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${Else}
    DetailPrint "Başlat menüsü kısayolu ve Uygulamalar girdisi başka bir kurulumun ($R0): yerinde bırakıldı."
  ${EndIf}
  ; The saves are the player's: left where they are, and said so.
  DetailPrint "Kayıtlarınız silinmedi: $SaveFolder"
SectionEnd

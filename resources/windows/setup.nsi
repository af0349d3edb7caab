; Tarnik's installer. It installs for the current user, with no administrator rights, into the
; user's own programs folder; run as administrator it also offers to install for everyone.
; Silent: setup.exe /S [/AllUsers] [/D=folder], and Uninstall.exe /S.
;
; make-setup.cmake runs makensis on it with the version, publisher and icon defined, and STAGE a
; folder holding the installed tree in files/, the list of those files in files.nsh (one list
; for installing and removing) and the licence page's text in licence.txt.

; A 64-bit installer for a 64-bit program: it sees the registry and Program Files as Tarnik does.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
; Elevation only when the user asks for it with "Run as administrator".
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh
!include "${STAGE}/files.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnik"
; Plan files, registered in the scope's own classes: the user's, or the machine's for everyone.
!define PLAN_EXTENSION_KEY "Software\Classes\.tarnikplan"
!define PLAN_TYPE "Tarnik.Plan"
!define PLAN_TYPE_KEY "Software\Classes\${PLAN_TYPE}"
!define SHCNE_ASSOCCHANGED 0x08000000

Name "Tarnik ${SHORT_VERSION}"
OutFile "${OUTFILE}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion ${VERSION}
VIAddVersionKey /LANG=1033 ProductName "Tarnik"
VIAddVersionKey /LANG=1033 ProductVersion "${SHORT_VERSION}"
VIAddVersionKey /LANG=1033 FileDescription "Tarnik ${SHORT_VERSION} Setup"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1033 LegalCopyright "${PUBLISHER}"

BrandingText "${HOMEPAGE}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The splash window's alpha, on its yellow.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${__FILEDIR__}/wizard.bmp"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Setup will install Tarnik ${SHORT_VERSION}, which tells how many \
    subjects a study needs to test a hypothesis about coefficient alpha.$\r$\n$\r$\n\
    It needs no administrator rights unless you install it for everyone who uses this \
    computer.$\r$\n$\r$\nClick Next to continue."

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/licence.txt"
Page custom ScopePage ScopePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Tarnik.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE English

Var AllUsers ; 1 when installing for everyone who uses the computer
Var ChosenFolder ; 1 when /D= named the folder
Var ForMe
Var ForEveryone

!macro InstallFile Name
    File "${STAGE}/files/${Name}"
!macroend

!macro RemoveFile Name
    Delete "$INSTDIR\${Name}"
!macroend

!macro IsAdmin Result
    UserInfo::GetAccountType
    Pop ${Result}
!macroend

Function .onInit
    ${If} $INSTDIR != ""
        StrCpy $ChosenFolder 1
    ${EndIf}
    StrCpy $AllUsers 0
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/AllUsers" $1
    ${IfNot} ${Errors}
        !insertmacro IsAdmin $1
        ${If} $1 != "Admin"
            MessageBox MB_OK|MB_ICONSTOP \
                "Installing Tarnik for everyone who uses this computer needs an administrator." \
                /SD IDOK
            SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
            Quit
        ${EndIf}
        StrCpy $AllUsers 1
    ${EndIf}
    Call ApplyScope
FunctionEnd

; The shell folders, the registry root and the default folder of the chosen scope. A folder given
; with /D= is kept; otherwise an earlier installation's folder is reused.
Function ApplyScope
    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
    ${If} $ChosenFolder == 1
        Return
    ${EndIf}
    ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" InstallLocation
    ${If} $INSTDIR != ""
        Return
    ${EndIf}
    ${If} $AllUsers == 1
        StrCpy $INSTDIR "$PROGRAMFILES\Tarnik"
    ${Else}
        GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB} ; UserProgramFiles
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
        ${EndIf}
        StrCpy $INSTDIR "$INSTDIR\Tarnik"
    ${EndIf}
FunctionEnd

; Shown only to an administrator; anyone else installs for themselves.
Function ScopePage
    !insertmacro IsAdmin $0
    ${If} $0 != "Admin"
        Abort
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "Choose Users" "Choose for whom to install Tarnik."
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 24u "Install Tarnik for:"
    Pop $0
    ${NSD_CreateRadioButton} 10u 30u 100% 12u \
        "Only &me (no administrator needed to update or remove it)"
    Pop $ForMe
    ${NSD_CreateRadioButton} 10u 46u 100% 12u "&Anyone who uses this computer"
    Pop $ForEveryone
    ${If} $AllUsers == 1
        ${NSD_Check} $ForEveryone
    ${Else}
        ${NSD_Check} $ForMe
    ${EndIf}
    nsDialogs::Show
FunctionEnd

; A radio button's state is 1 when checked and 0 when not, as $AllUsers is.
Function ScopePageLeave
    ${NSD_GetState} $ForEveryone $AllUsers
    Call ApplyScope
FunctionEnd

; An earlier installation in this scope removes itself first, so that no file it had and this
; version has not stays behind.
Function RemovePrevious
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" InstallLocation
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\Uninstall.exe"
        ExecWait '"$0\Uninstall.exe" /S _?=$0'
        Delete "$0\Uninstall.exe"
        RMDir "$0"
    ${EndIf}
FunctionEnd

Section
    Call RemovePrevious
    SetOutPath $INSTDIR
    !insertmacro TarnikFiles InstallFile
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Tarnik.lnk" "$INSTDIR\Tarnik.exe" "" "$INSTDIR\Tarnik.exe" 0

    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "Tarnik"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${SHORT_VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" URLInfoAbout "${HOMEPAGE}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\Tarnik.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\Uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0

    ; A double-clicked plan opens in Tarnik, shown with its icon.
    WriteRegStr SHCTX "${PLAN_EXTENSION_KEY}" "" "${PLAN_TYPE}"
    WriteRegStr SHCTX "${PLAN_EXTENSION_KEY}" "Content Type" "application/x-tarnikplan"
    WriteRegStr SHCTX "${PLAN_TYPE_KEY}" "" "Tarnik plan"
    WriteRegStr SHCTX "${PLAN_TYPE_KEY}\DefaultIcon" "" "$INSTDIR\Tarnik.exe,0"
    WriteRegStr SHCTX "${PLAN_TYPE_KEY}\shell\open\command" "" '"$INSTDIR\Tarnik.exe" "%1"'
    System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

; An installation for everyone is the one the machine's key points at.
Function un.onInit
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    ${If} $0 == $INSTDIR
        !insertmacro IsAdmin $1
        ${If} $1 != "Admin"
            MessageBox MB_OK|MB_ICONSTOP \
                "Tarnik was installed for everyone who uses this computer. \
                Run its uninstaller as administrator to remove it." \
                /SD IDOK
            SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
            Quit
        ${EndIf}
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Section Uninstall
    !insertmacro TarnikFiles RemoveFile
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Tarnik.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ; The extension only while it is still Tarnik's: another program may have taken it since.
    ReadRegStr $0 SHCTX "${PLAN_EXTENSION_KEY}" ""
    ${If} $0 == "${PLAN_TYPE}"
        DeleteRegKey SHCTX "${PLAN_EXTENSION_KEY}"
    ${EndIf}
    DeleteRegKey SHCTX "${PLAN_TYPE_KEY}"
    System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

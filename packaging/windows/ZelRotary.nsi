; The ZelRotary installer for Windows x64, built by scripts/build-windows.sh:
;   makensis -DVERSION=<x.y.z> -DSTAGE=<folder of the zip's files> -DOUTFILE=<setup.exe> ZelRotary.nsi
; A machine-wide install: the VST3 bundle goes where every host looks for it,
; the apps, examples and licences into Program Files. Nothing is written into
; a user's folder. /S installs and uninstalls silently.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define PRODUCT "ZelRotary"
!define COMPANY "Quillmarrowtones"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${COMPANY} ${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${COMPANY}\${PRODUCT}"
BrandingText "${COMPANY} ${PRODUCT} ${VERSION}"
LicenseData "${STAGE}\Licences\ZelRotary.txt"

Page license
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "ZelRotary"
    SetOutPath "$COMMONFILES64\VST3"
    RMDir /r "$COMMONFILES64\VST3\${PRODUCT}.vst3"
    File /r "${STAGE}\${PRODUCT}.vst3"

    SetOutPath "$INSTDIR"
    File "${STAGE}\${PRODUCT}.exe" "${STAGE}\zel-render.exe" "${STAGE}\ReadMe.txt"
    File /r "${STAGE}\Examples" "${STAGE}\Licences"
    ; The manual by its folder's contents: /r with the name "manual" would
    ; also match the copy inside the bundle.
    SetOutPath "$INSTDIR\manual"
    File "${STAGE}\manual\*.*"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe"
    CreateShortCut "$SMPROGRAMS\${PRODUCT} manual.lnk" "$INSTDIR\manual\index.html"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes exactly what the installer put in place, and the maker's folder
; only when nothing else is left in it.
Section "Uninstall"
    RMDir /r "$COMMONFILES64\VST3\${PRODUCT}.vst3"
    RMDir "$COMMONFILES64\VST3"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT} manual.lnk"

    Delete "$INSTDIR\${PRODUCT}.exe"
    Delete "$INSTDIR\zel-render.exe"
    Delete "$INSTDIR\ReadMe.txt"
    RMDir /r "$INSTDIR\Examples"
    RMDir /r "$INSTDIR\Licences"
    RMDir /r "$INSTDIR\manual"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    RMDir "$INSTDIR\.."

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

// Velquor.exe's entry function: the Win32 windows over Merrowin.dll.
#include <windows.h>

#include "forms/win32/win32_backend.h"
#include "merrowin_binding.h"
#include "program.h"
#include "program_pictures.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    velquor::installJpegDecoder();
    velquor::installBuiltInPictures();
    forms::win32::Win32Backend backend;
    return velquor::runProgram(backend, velquor::merrowinApi());
}

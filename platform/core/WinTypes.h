/*
 * Supplies Windows-style integer types, constants and word-splitting helpers for code built on
 * Linux. DWORD and LONG are fixed at 32 bits, because Linux's own long has 64 on common 64-bit
 * machines. WPARAM, LPARAM and LRESULT are as wide as a pointer, so a message can carry the
 * address of a structure.
 */
#pragma once
// The integer types, message numbers and answer codes the system's code is written against.
#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using LONG = std::int32_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Window messages that the system's code names.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
// Numbers from here up are left for a program's own messages.
inline constexpr UINT WM_USER = 0x0400;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// Dialog and message box answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Message box styles.
inline constexpr UINT MB_OK = 0x0000;
// The button sets are numbers, not flags: MB_YESNOCANCEL (3) shares a bit with MB_OKCANCEL (1), so
// mask with MB_TYPEMASK and compare.
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
// Has the bits of both MB_ICONHAND and MB_ICONQUESTION, so testing a single bit would mistake it
// for either.
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// MB_YESNO | MB_ICONWARNING is 0x34: this mask gives 4, the button set, and MB_ICONMASK gives
// 0x30, the icon.
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONMASK = 0x00F0;

// An opaque window handle; 0 is no window.
struct HWND__;
using HWND = HWND__*;

// The low byte comes first: MAKEWORD(0x34, 0x12) is 0x1234.
inline constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return WORD(lo | (WORD(hi) << 8)); }
inline constexpr BYTE LOBYTE(WORD w) { return BYTE(w & 0xFF); }
inline constexpr BYTE HIBYTE(WORD w) { return BYTE(w >> 8); }
inline constexpr WORD LOWORD(DWORD d) { return WORD(d & 0xFFFF); }
// For 0x12345678 this gives 0x1234, and LOWORD gives 0x5678.
inline constexpr WORD HIWORD(DWORD d) { return WORD(d >> 16); }

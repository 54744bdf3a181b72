// dialog_template.h: a dialog template built in memory, for the system's
// dialog manager (DialogBoxIndirectParamW, property sheet pages). It has the
// system's font (DS_SHELLFONT, "MS Shell Dlg 2" 8 pt), so every position is in
// dialog units, which follow that font and the monitor's DPI. Private to the
// Windows room.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform::win32 {

// The predefined classes' ordinals in a template.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kComboBoxClass = 0x0085;

// A DLGTEMPLATEEX and its DLGITEMTEMPLATEEX entries, which have no structs in
// the headers: fields, then strings inline, each item on a DWORD boundary.
class DialogTemplate {
public:
    DialogTemplate(const std::wstring& title, DWORD style, short width, short height);
    // A control of a predefined class, or of a class named (the common controls').
    void item(WORD id, WORD controlClass, const std::wstring& text, DWORD style, short x, short y, short cx,
              short cy);
    void item(WORD id, const std::wstring& controlClass, const std::wstring& text, DWORD style, short x, short y,
              short cx, short cy);
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words.data()); }

private:
    void begin(WORD id, DWORD style, short x, short y, short cx, short cy);
    void end(const std::wstring& text);
    void add(WORD word) { words.push_back(word); }
    void add32(DWORD value);
    void addRect(short x, short y, short cx, short cy);
    void addString(const std::wstring& text);
    std::vector<WORD> words;
    std::size_t countAt = 0;
};

}  // namespace platform::win32

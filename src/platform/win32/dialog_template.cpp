// The in-memory dialog template's layout: DLGTEMPLATEEX, then its items.
#include "platform/win32/dialog_template.h"

namespace platform::win32 {

DialogTemplate::DialogTemplate(const std::wstring& title, DWORD style, short width, short height) {
    add(1);       // dlgVer
    add(0xFFFF);  // signature: the extended form
    add32(0);     // helpID
    add32(0);     // exStyle
    add32(style);
    countAt = words.size();
    add(0);
    addRect(0, 0, width, height);
    add(0);  // no menu
    add(0);  // the dialog class
    addString(title);
    add(8);                     // point size
    add(FW_NORMAL);             // weight
    add(DEFAULT_CHARSET << 8);  // italic, then the character set: one byte each
    addString(L"MS Shell Dlg 2");
}

void DialogTemplate::begin(WORD id, DWORD style, short x, short y, short cx, short cy) {
    if (words.size() % 2) add(0);
    add32(0);  // helpID
    add32(0);  // exStyle
    add32(style | WS_CHILD | WS_VISIBLE);
    addRect(x, y, cx, cy);
    add32(id);
}

void DialogTemplate::end(const std::wstring& text) {
    addString(text);
    add(0);  // no creation data
    ++words[countAt];
}

void DialogTemplate::item(WORD id, WORD controlClass, const std::wstring& text, DWORD style, short x, short y,
                          short cx, short cy) {
    begin(id, style, x, y, cx, cy);
    add(0xFFFF);  // the class as an ordinal
    add(controlClass);
    end(text);
}

void DialogTemplate::item(WORD id, const std::wstring& controlClass, const std::wstring& text, DWORD style, short x,
                          short y, short cx, short cy) {
    begin(id, style, x, y, cx, cy);
    addString(controlClass);
    end(text);
}

void DialogTemplate::add32(DWORD value) {
    add(LOWORD(value));
    add(HIWORD(value));
}

void DialogTemplate::addRect(short x, short y, short cx, short cy) {
    for (short v : {x, y, cx, cy}) add(static_cast<WORD>(v));
}

void DialogTemplate::addString(const std::wstring& text) {
    words.insert(words.end(), text.begin(), text.end());
    add(0);
}

}  // namespace platform::win32

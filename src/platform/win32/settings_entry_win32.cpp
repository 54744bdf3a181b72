// The small dialogs of the settings' list pages: a feed's name and address,
// a picture feed's address or a tag, each refused in place with the shell's
// reason (the dialog stays, the field chosen); and the system's folder picker.
#include "platform/win32/settings_sheet.h"
#include "platform/win32/wide.h"

#include <shobjidl.h>

namespace platform::win32 {
namespace {
// Runs the small modal entry dialogs and the folder picker. A caller's names, starting texts,
// rules and `apply` function are gathered in an EntryForm, from which runEntry lays out a template
// in memory; entryProc receives the form's address and works on it until the dialog ends. Entered
// text leaves through `apply`, while the returned bool tells only whether the dialog ended with
// OK. The picker stands apart and goes through COM, which must already be initialised on the
// thread, as showSettingsDialog does.
enum : WORD { kFirstLabel = 100, kFirstField = 101, kSecondLabel = 102, kSecondField = 103, kProblem = 110 };

// Sizes are in dialog units, which scale with the dialog's font, not in pixels.
constexpr short kWidth = 250, kMargin = 7, kLabelWidth = 44;
constexpr short kButtonWidth = 50, kButtonHeight = 14;

// One or two fields, each checked by its own rule when OK is pressed, then
// handed to `apply`.
struct EntryForm {
    const char* title;
    // The same index joins label, value and rule. A null second label means the form has one
    // field.
    const wchar_t* labels[2];
    std::string values[2];
    // Pointers to functions owned by the settings model, which must outlive the form. A null
    // pointer or an empty function accepts any text.
    const std::function<SettingsRefusal(const std::string&)>* rules[2];
    std::function<SettingsRefusal(const std::string&, const std::string&)> apply;
};

// Selecting the whole text lets the user type straight over it. The dialog stays open because
// callers return without EndDialog.
void refuse(HWND dialog, HWND field, const std::string& why) {
    setText(GetDlgItem(dialog, kProblem), why);
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    MessageBeep(MB_ICONWARNING);
}

INT_PTR CALLBACK entryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores the pointer; messages that arrive earlier must not use it.
    auto* form = reinterpret_cast<EntryForm*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        form = reinterpret_cast<EntryForm*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        setProgramIcons(dialog);
        centreOnOwner(dialog, GetAncestor(GetParent(dialog), GA_ROOT));
        // Field ids go up in twos, with the labels between them: 101 for the first field, 103 for
        // the second.
        for (int i = 0; i < 2; ++i)
            if (form->labels[i]) setText(GetDlgItem(dialog, kFirstField + 2 * i), form->values[i]);
        return TRUE;
    case WM_COMMAND:
        // Escape and the close button arrive here as IDCANCEL too, and no rule is run.
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        if (LOWORD(wParam) == IDOK) {
            std::string texts[2];
            for (int i = 0; i < 2; ++i) {
                if (!form->labels[i]) continue;
                HWND field = GetDlgItem(dialog, kFirstField + 2 * i);
                texts[i] = textOf(field);
                const auto* rule = form->rules[i];
                // Fields are checked in order and the first refusal ends the attempt, so a bad
                // name is reported before the address is looked at.
                if (SettingsRefusal why = rule && *rule ? (*rule)(texts[i]) : std::nullopt) {
                    refuse(dialog, field, *why);
                    return TRUE;
                }
            }
            // Runs only after each field has passed its own rule. A refusal here concerns the
            // entry as a whole, so the first field gets the focus.
            if (SettingsRefusal why = form->apply ? form->apply(texts[0], texts[1]) : std::nullopt) {
                refuse(dialog, GetDlgItem(dialog, kFirstField), *why);
                return TRUE;
            }
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

bool runEntry(HWND parent, EntryForm& form) {
    const int fields = form.labels[1] ? 2 : 1;
    const short fieldLeft = kMargin + kLabelWidth;
    // Each field row takes 18 units. Two fields put the problem text at 43, the buttons at 65 and
    // the height at 86; one field gives 25, 47 and 68.
    const short problemTop = static_cast<short>(kMargin + fields * 18);
    const short buttonsTop = problemTop + 22;
    DialogTemplate dialog(widen(form.title), DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, kWidth,
                          buttonsTop + kButtonHeight + kMargin);
    for (int i = 0; i < fields; ++i) {
        const short y = static_cast<short>(kMargin + i * 18);
        // The label is added just before its field, because a label's access key moves the focus
        // to the next control that accepts it.
        dialog.item(static_cast<WORD>(kFirstLabel + 2 * i), kStaticClass, form.labels[i], SS_LEFT, kMargin, y + 2,
                    kLabelWidth - 4, 8);
        dialog.item(static_cast<WORD>(kFirstField + 2 * i), kEditClass, L"",
                    ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, fieldLeft, y, kWidth - kMargin - fieldLeft, 12);
    }
    // SS_NOPREFIX shows an "&" in the reason as it is, instead of underlining the next letter.
    dialog.item(kProblem, kStaticClass, L"", SS_LEFT | SS_NOPREFIX, fieldLeft, problemTop, kWidth - kMargin - fieldLeft,
                18);
    const short cancelLeft = kWidth - kMargin - kButtonWidth;
    dialog.item(IDOK, kButtonClass, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, cancelLeft - 4 - kButtonWidth,
                buttonsTop, kButtonWidth, kButtonHeight);
    dialog.item(IDCANCEL, kButtonClass, L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, cancelLeft, buttonsTop, kButtonWidth,
                kButtonHeight);
    // The call blocks until the dialog ends, so the template and `form` can live on the stack.
    // Cancelling and failing to open both give false.
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), GetAncestor(parent, GA_ROOT), entryProc,
                                   reinterpret_cast<LPARAM>(&form)) == IDOK;
}
}  // namespace

bool editFeed(HWND parent, const SettingsDialog& model, const std::string& name, const std::string& address,
              const FeedApply& apply) {
    EntryForm form{"Feed", {L"&Name:", L"&Address:"}, {name, address},
                   {&model.feedNameProblem, &model.feedAddressProblem}, apply};
    return runEntry(parent, form);
}

bool enterTag(HWND parent, const SettingsDialog& model, const std::function<SettingsRefusal(const std::string&)>& apply) {
    // The one-field form still calls `apply` with two texts, so the lambda drops the second.
    // Capturing by reference works because runEntry returns before `apply` goes out of scope.
    EntryForm form{"Picture feed or tag", {L"&Feed or tag:", nullptr}, {"", ""}, {&model.tagProblem, nullptr},
                   [&](const std::string& text, const std::string&) { return apply(text); }};
    return runEntry(parent, form);
}

std::optional<std::string> pickFolder(HWND parent) {
    IFileOpenDialog* picker = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&picker))))
        return std::nullopt;
    std::optional<std::string> chosen;
    FILEOPENDIALOGOPTIONS options = 0;
    picker->GetOptions(&options);
    // Added to the default options rather than replacing them. Requiring file system items is what
    // makes the path request below meaningful.
    picker->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    picker->SetTitle(L"Add a folder of pictures");
    IShellItem* item = nullptr;
    // Show reports a cancelled picker as a failure, so cancelling leaves `chosen` empty, just as
    // an error does.
    if (SUCCEEDED(picker->Show(GetAncestor(parent, GA_ROOT))) && SUCCEEDED(picker->GetResult(&item))) {
        PWSTR path = nullptr;
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
            chosen = narrow(path);
            // The shell allocated the path and the caller has to free it, after it has been
            // converted.
            CoTaskMemFree(path);
        }
        item->Release();
    }
    picker->Release();
    return chosen;
}

}  // namespace platform::win32

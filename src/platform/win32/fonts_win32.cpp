// Font lookup on Windows through DirectWrite: the installed families by name,
// the system's font fallback for a character, then the fonts Windows ships for
// each script (Wine's fallback knows little), then any installed face that has
// the character. Answers are files, which FreeType reads.
#include "platform/fonts.h"
#include "platform/win32/wide.h"

#include <windows.h>
#include <dwrite.h>
#include <dwrite_2.h>

#include <mutex>

namespace platform {
namespace {
// Turns DirectWrite's answers into a file path and face index. The three public functions at the
// end share one process-wide factory and font collection, made on first use by directWrite(). Each
// lookup picks a font by family name, by the system's fallback or by walking the collection, and
// passes it to fileOf, which gives nothing when the font can't be traced to a single local file. A
// failed step yields an empty result rather than an error, so callers move on to their next
// source. Interfaces fetched along the way sit in a small owning wrapper that releases them on
// every return.
template <typename T>
struct Com {
    T* p = nullptr;
    Com() = default;
    // Two copies would each release the same reference, so the wrapper can't be copied.
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p) p->Release();
    }
    // Hands out the bare slot without releasing what it already holds, so fill each wrapper at
    // most once.
    T** out() { return &p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// One factory and the system's collection for the life of the process.
struct DirectWrite {
    IDWriteFactory* factory = nullptr;
    IDWriteFontCollection* fonts = nullptr;
};

// The lambda runs once even when several threads arrive together, and later callers see its
// result. A failure is kept too: the pointer stays null and isn't tried again, so users test
// `factory` or `fonts` first. Neither pointer is released.
DirectWrite& directWrite() {
    static DirectWrite dw;
    static std::once_flag once;
    std::call_once(once, [] {
        if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                       reinterpret_cast<IUnknown**>(&dw.factory))))
            dw.factory = nullptr;
        if (dw.factory && FAILED(dw.factory->GetSystemFontCollection(&dw.fonts, FALSE))) dw.fonts = nullptr;
    });
    return dw;
}

// The file and face number of a font, when it is a local file.
std::optional<FontFile> fileOf(IDWriteFont* font) {
    Com<IDWriteFontFace> face;
    if (FAILED(font->CreateFontFace(face.out()))) return std::nullopt;
    UINT32 count = 0;
    // The first call, with no array, only asks for the number of files. A face made of several
    // files is refused, because a FontFile names one path and `file` has room for one pointer.
    if (FAILED(face->GetFiles(&count, nullptr)) || count != 1) return std::nullopt;
    Com<IDWriteFontFile> file;
    if (FAILED(face->GetFiles(&count, file.out()))) return std::nullopt;
    const void* key = nullptr;
    UINT32 keySize = 0;
    Com<IDWriteFontFileLoader> loader;
    // The key points into memory owned by `file`, so `file` must stay alive until the path has
    // been read.
    if (FAILED(file->GetReferenceKey(&key, &keySize)) || FAILED(file->GetLoader(loader.out()))) return std::nullopt;
    Com<IDWriteLocalFontFileLoader> local;
    // Only the loader for local files offers this interface; a font that comes from elsewhere,
    // such as a custom loader, stops here.
    if (FAILED(loader->QueryInterface(__uuidof(IDWriteLocalFontFileLoader), reinterpret_cast<void**>(local.out()))))
        return std::nullopt;
    UINT32 length = 0;
    if (FAILED(local->GetFilePathLengthFromKey(key, keySize, &length))) return std::nullopt;
    // The reported length leaves out the terminating null, which the call below does write: a path
    // of 30 characters needs a buffer of 31, then is cut back to 30.
    std::wstring path(length + 1, L'\0');
    if (FAILED(local->GetFilePathFromKey(key, keySize, path.data(), length + 1))) return std::nullopt;
    path.resize(length);
    // The index picks the face inside a collection file, where several faces share one path.
    return FontFile{win32::narrow(path), static_cast<int>(face->GetIndex())};
}

// The regular face of a family, when it is installed and is an outline font.
std::optional<FontFile> regularOf(const wchar_t* family, char32_t mustHave = 0) {
    DirectWrite& dw = directWrite();
    if (!dw.fonts) return std::nullopt;
    UINT32 index = 0;
    BOOL exists = FALSE;
    if (FAILED(dw.fonts->FindFamilyName(family, &index, &exists)) || !exists) return std::nullopt;
    Com<IDWriteFontFamily> found;
    Com<IDWriteFont> font;
    if (FAILED(dw.fonts->GetFontFamily(index, found.out())) ||
        FAILED(found->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                           DWRITE_FONT_STYLE_NORMAL, font.out())))
        return std::nullopt;
    // A simulated face is bolded or slanted by DirectWrite at drawing time. The file holds only
    // the plain shapes, so its path would not give the face that was matched.
    if (font->GetSimulations() != DWRITE_FONT_SIMULATIONS_NONE) return std::nullopt;
    if (mustHave) {
        BOOL has = FALSE;
        if (FAILED(font->HasCharacter(static_cast<UINT32>(mustHave), &has)) || !has) return std::nullopt;
    }
    return fileOf(font.p);
}

// The text DirectWrite's fallback is asked about: one character, no locale.
class OneCharacter : public IDWriteTextAnalysisSource {
public:
    explicit OneCharacter(char32_t c) {
        if (c >= 0x10000) {
            // Characters above U+FFFF become a UTF-16 surrogate pair. For U+1F600 the remainder is
            // 0xF600: its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
            c -= 0x10000;
            text[0] = static_cast<wchar_t>(0xD800 + (c >> 10));
            text[1] = static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
            length = 2;
        } else {
            text[0] = static_cast<wchar_t>(c);
            length = 1;
        }
    }
    UINT32 size() const { return length; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == __uuidof(IUnknown) || id == __uuidof(IDWriteTextAnalysisSource)) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the caller's stack for the one call.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Positions count UTF-16 units. For a pair, position 1 returns the second unit with a count of
    // 1, and position 2 returns null with 0, which marks the end of the text.
    HRESULT STDMETHODCALLTYPE GetTextAtPosition(UINT32 position, const WCHAR** at, UINT32* count) override {
        *at = position < length ? text + position : nullptr;
        *count = position < length ? length - position : 0;
        return S_OK;
    }
    // The mirror case: the block before the position starts at the text's beginning, so position 0
    // has nothing before it and gets null with 0.
    HRESULT STDMETHODCALLTYPE GetTextBeforePosition(UINT32 position, const WCHAR** at, UINT32* count) override {
        *at = position > 0 && position <= length ? text : nullptr;
        *count = position <= length ? position : 0;
        return S_OK;
    }
    DWRITE_READING_DIRECTION STDMETHODCALLTYPE GetParagraphReadingDirection() override {
        return DWRITE_READING_DIRECTION_LEFT_TO_RIGHT;
    }
    HRESULT STDMETHODCALLTYPE GetLocaleName(UINT32, UINT32* count, const WCHAR** name) override {
        *count = length;
        *name = L"";
        return S_OK;
    }
    // A null substitution leaves digits as they are, and the count stretches that answer over the
    // whole text.
    HRESULT STDMETHODCALLTYPE GetNumberSubstitution(UINT32, UINT32* count, IDWriteNumberSubstitution** substitution) override {
        *count = length;
        *substitution = nullptr;
        return S_OK;
    }

private:
    wchar_t text[2] = {};
    UINT32 length = 0;
};

std::optional<FontFile> systemFallback(char32_t c) {
    DirectWrite& dw = directWrite();
    if (!dw.factory) return std::nullopt;
    Com<IDWriteFactory2> factory2;
    // IDWriteFactory2 arrived with Windows 8.1. On older systems the query fails, and callers go
    // on with their family lists.
    if (FAILED(dw.factory->QueryInterface(__uuidof(IDWriteFactory2), reinterpret_cast<void**>(factory2.out()))))
        return std::nullopt;
    Com<IDWriteFontFallback> fallback;
    if (FAILED(factory2->GetSystemFontFallback(fallback.out())) || !fallback) return std::nullopt;
    OneCharacter text(c);
    UINT32 mapped = 0;
    FLOAT scale = 1;
    Com<IDWriteFont> font;
    // MapCharacters can succeed without finding a font, so the pointer and the mapped length are
    // tested besides the result code.
    if (FAILED(fallback->MapCharacters(&text, 0, text.size(), dw.fonts, nullptr, DWRITE_FONT_WEIGHT_NORMAL,
                                       DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL, &mapped, font.out(),
                                       &scale)) ||
        !font || mapped == 0)
        return std::nullopt;
    BOOL has = FALSE;
    // The fallback's choice is checked against the character itself, so a font that lacks it is
    // never returned.
    if (FAILED(font->HasCharacter(static_cast<UINT32>(c), &has)) || !has) return std::nullopt;
    return fileOf(font.p);
}

// The fonts Windows itself ships for each script, the usual choice first.
struct ScriptFonts {
    // Both ends belong to the range. `families` ends with a null pointer, which is what the loops
    // stop on.
    char32_t first, last;
    const wchar_t* const* families;
};
const wchar_t* const kLatin[] = {L"Segoe UI", L"Arial", L"Tahoma", L"Microsoft Sans Serif", nullptr};
const wchar_t* const kArabicHebrew[] = {L"Segoe UI", L"Arial", L"Tahoma", L"Microsoft Sans Serif", nullptr};
const wchar_t* const kIndic[] = {L"Nirmala UI", L"Mangal", L"Latha", L"Gautami", L"Vrinda", L"Shruti", nullptr};
const wchar_t* const kThai[] = {L"Leelawadee UI", L"Leelawadee", L"Tahoma", nullptr};
const wchar_t* const kCjk[] = {L"Microsoft YaHei", L"Yu Gothic", L"Meiryo", L"Malgun Gothic", L"Microsoft JhengHei",
                               L"SimSun", L"MS Gothic", L"Gulim", nullptr};
const wchar_t* const kSymbols[] = {L"Segoe UI Symbol", L"Segoe UI Emoji", L"Arial Unicode MS", L"Symbol", nullptr};
// The ranges don't overlap, so a character matches at most one row. Some match none: U+10A0 falls
// between the Thai and the 0x1100 rows and depends on the fallback or on the walk through the
// collection.
const ScriptFonts kScripts[] = {
    {0x0000, 0x058F, kLatin},          {0x0590, 0x08FF, kArabicHebrew}, {0x0900, 0x0DFF, kIndic},
    {0x0E00, 0x0E7F, kThai},           {0x1100, 0x11FF, kCjk},          {0x1E00, 0x1FFF, kLatin},
    {0x2000, 0x2BFF, kSymbols},        {0x2E80, 0x9FFF, kCjk},          {0xAC00, 0xD7AF, kCjk},
    {0xF900, 0xFAFF, kCjk},            {0xFB1D, 0xFDFF, kArabicHebrew}, {0xFE70, 0xFEFF, kArabicHebrew},
    {0xFF00, 0xFFEF, kCjk},            {0x1F000, 0x1FAFF, kSymbols},    {0x20000, 0x3FFFF, kCjk},
};

// Any installed family's regular face that has the character, in the collection's order.
void anyWith(char32_t c, std::vector<FontFile>& found, std::size_t limit) {
    DirectWrite& dw = directWrite();
    if (!dw.fonts) return;
    UINT32 families = dw.fonts->GetFontFamilyCount();
    for (UINT32 i = 0; i < families && found.size() < limit; ++i) {
        Com<IDWriteFontFamily> family;
        Com<IDWriteFont> font;
        if (FAILED(dw.fonts->GetFontFamily(i, family.out())) ||
            FAILED(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                                DWRITE_FONT_STYLE_NORMAL, font.out())))
            continue;
        BOOL has = FALSE;
        if (FAILED(font->HasCharacter(static_cast<UINT32>(c), &has)) || !has) continue;
        if (auto file = fileOf(font.p)) found.push_back(*file);
    }
}

// The family's name in the collection's first language.
std::wstring familyName(IDWriteFontFamily* family) {
    Com<IDWriteLocalizedStrings> names;
    UINT32 length = 0;
    // Index 0 is the first language listed, whichever that is. Any failure gives an empty name.
    if (FAILED(family->GetFamilyNames(names.out())) || FAILED(names->GetStringLength(0, &length))) return {};
    std::wstring name(length + 1, L'\0');
    if (FAILED(names->GetString(0, name.data(), length + 1))) return {};
    name.resize(length);
    return name;
}

// A face for Latin text when none of Windows' own is installed (Wine offers
// the host's fonts): a proportional sans-serif family first, else any.
std::optional<FontFile> anyLatinFace() {
    DirectWrite& dw = directWrite();
    if (!dw.fonts) return std::nullopt;
    const UINT32 families = dw.fonts->GetFontFamilyCount();
    // The first pass takes names containing "Sans" but not "Mono", matching case; the second takes
    // any family. "DejaVu Sans" can win at once, while "DejaVu Sans Mono" waits for the second
    // pass.
    for (int pass = 0; pass < 2; ++pass) {
        for (UINT32 i = 0; i < families; ++i) {
            Com<IDWriteFontFamily> family;
            if (FAILED(dw.fonts->GetFontFamily(i, family.out()))) continue;
            const std::wstring name = familyName(family.p);
            const bool sans = name.find(L"Sans") != std::wstring::npos && name.find(L"Mono") == std::wstring::npos;
            if (pass == 0 && !sans) continue;
            // Asking for 'A' keeps out families without Latin letters, such as symbol fonts.
            if (auto file = regularOf(name.c_str(), U'A')) return file;
        }
    }
    return std::nullopt;
}

// Path and index are compared together, since two faces of one collection file are different
// fonts.
void addOnce(std::vector<FontFile>& found, const FontFile& file) {
    for (const FontFile& f : found)
        if (f.path == file.path && f.index == file.index) return;
    found.push_back(file);
}
}  // namespace

// Empty when the family isn't installed, its closest face is simulated, or the font has no single
// local file.
std::optional<FontFile> findFontFamily(const std::string& family) {
    return regularOf(win32::widen(family).c_str());
}

std::optional<FontFile> defaultSansFont() {
    for (const wchar_t* const* family = kLatin; *family; ++family)
        if (auto file = regularOf(*family)) return file;
    // Reached only when no family in kLatin gave a file.
    if (auto file = systemFallback(U'A')) return file;
    return anyLatinFace();
}

std::vector<FontFile> fontsWithCharacter(char32_t c, std::size_t limit) {
    std::vector<FontFile> found;
    if (limit == 0) return found;
    // The system's own choice goes first. It may turn up again in the script's list, hence
    // addOnce.
    if (auto file = systemFallback(c)) addOnce(found, *file);
    for (const ScriptFonts& script : kScripts) {
        if (c < script.first || c > script.last) continue;
        for (const wchar_t* const* family = script.families; *family && found.size() < limit; ++family)
            if (auto file = regularOf(*family, c)) addOnce(found, *file);
    }
    // The slow walk over all families runs only when both earlier sources gave nothing, not to
    // fill the list up to `limit`.
    if (found.empty()) anyWith(c, found, limit);
    if (found.size() > limit) found.resize(limit);
    return found;
}

}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
// What a Windows screen reader finds in the running program: a small
// UI Automation client that starts mervolt.exe, reads each control's name,
// control type and value as Narrator or NVDA reads them, types an access
// time, invokes the RAM group's "=" and waits for the events that announce
// the result.
//
//   uia_client PROGRAM          (a Windows path, or a Unix path under Wine)
//   uia_client --tree PROGRAM   only lists what the program's window offers
//   --notification              the program says its results in a UIA
//                               notification (built with Qt 6.8 or later)
//
// Each step prints one line: PASS, FAIL, or N/A where a call of the
// UI Automation client library fails (it names the call and its HRESULT;
// Wine's library does not do everything Windows' does). Exit status: 0 when
// every step passed, 1 when one failed, 2 when none failed but some were
// not available.
#include <windows.h>

#include <initguid.h>
#include <oleauto.h>
#include <uiautomation.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---- Reporting ---------------------------------------------------------------------------

std::string Narrow(const std::wstring& text)
{
    // WideCharToMultiByte treats a length of 0 as an error, so empty text returns before it is
    // called.
    if (text.empty())
        return {};
    // The first call only measures. With an explicit length no terminator is counted, so `size` is
    // exactly the number of UTF-8 bytes; one "ä" in the input gives 2.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// Gives the code as hex, with its symbolic name where the table has one: E_NOTIMPL comes out as
// "0x80004001 (E_NOTIMPL)", while a code outside the table stays plain hex.
std::string Hex(HRESULT hr)
{
    struct Known {
        unsigned long code;
        const char* name;
    };
    static const Known known[] = {
        {0x80004001, "E_NOTIMPL"},
        {0x80004002, "E_NOINTERFACE"},
        {0x80004003, "E_POINTER"},
        {0x80004005, "E_FAIL"},
        {0x80070057, "E_INVALIDARG"},
        {0x80040154, "REGDB_E_CLASSNOTREG"},
        {0x80010108, "RPC_E_DISCONNECTED"},
        {0x80040200, "UIA_E_ELEMENTNOTENABLED"},
        {0x80040201, "UIA_E_ELEMENTNOTAVAILABLE"},
        {0x80040204, "UIA_E_NOTSUPPORTED"},
        {0x80131505, "UIA_E_TIMEOUT"},
    };
    // HRESULT is signed, so E_NOTIMPL arrives as -2147467263. The cast turns it back into
    // 0x80004001, the form that both the table and the %08lX format use.
    const auto code = static_cast<unsigned long>(hr);
    char text[64];
    std::snprintf(text, sizeof text, "0x%08lX", code);
    std::string out = text;
    for (const Known& k : known)
        if (k.code == code)
            out += std::string(" (") + k.name + ")";
    return out;
}

// Prints each verdict as it is reached and counts it. The three counters decide the exit status in
// finish(), so a step that prints through note() alone has no effect on the result.
class Report {
public:
    void pass(const std::string& step, const std::string& detail)
    {
        line("PASS", step, detail);
        ++passed_;
    }
    void fail(const std::string& step, const std::string& detail)
    {
        line("FAIL", step, detail);
        ++failed_;
    }
    // A step that the UI Automation library here cannot do: the call and
    // its HRESULT, never a pass.
    void unavailable(const std::string& step, const std::string& call, HRESULT hr)
    {
        // The blank after "N/A" pads it to the four characters of PASS and FAIL, which keeps the
        // step names in one column.
        line("N/A ", step, call + " failed with " + Hex(hr));
        ++unavailable_;
    }
    void note(const std::string& text)
    {
        // Indented by six blanks, the width of a verdict and its gap, so notes line up under the
        // step names. They are not counted.
        std::printf("      %s\n", text.c_str());
        std::fflush(stdout);
    }

    // Checks a result and reports it; true when it holds.
    bool expect(bool holds, const std::string& step, const std::string& detail)
    {
        holds ? pass(step, detail) : fail(step, detail);
        return holds;
    }

    // A failure outranks an unavailable step: 20 passed, 1 failed and 3 not available gives 1, and
    // the same run without the failure gives 2.
    int finish() const
    {
        std::printf("UI Automation: %d passed, %d failed, %d not available\n", passed_, failed_, unavailable_);
        std::fflush(stdout);
        return failed_ ? 1 : unavailable_ ? 2 : 0;
    }

private:
    static void line(const char* verdict, const std::string& step, const std::string& detail)
    {
        // Flushed after each line because stdout is buffered when it goes to a pipe or a file; the
        // lines so far are then there even if a later step hangs or the run is killed.
        std::printf("%s  %s: %s\n", verdict, step.c_str(), detail.c_str());
        std::fflush(stdout);
    }

    int passed_ = 0;
    int failed_ = 0;
    int unavailable_ = 0;
};

// ---- COM helpers -----------------------------------------------------------------------------

template <typename T> class Ptr {
public:
    // Owns one reference to a COM object. It never calls AddRef: it takes over the reference that
    // a COM call hands out through out() or outVoid(), and releases it when destroyed or refilled.
    // Copying is deleted because two owners of one reference would release it twice.
    Ptr() = default;
    Ptr(const Ptr&) = delete;
    Ptr& operator=(const Ptr&) = delete;
    Ptr(Ptr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    Ptr& operator=(Ptr&& other) noexcept
    {
        // The swap hands the old pointer to `other`, whose destructor releases it. Run() relies on
        // this: in `automation = {}` the temporary takes the client and releases it at the end of
        // that statement.
        std::swap(p_, other.p_);
        return *this;
    }
    ~Ptr()
    {
        if (p_)
            p_->Release();
    }
    // For a COM output parameter. Whatever is held is released first, so one Ptr can be passed to
    // several calls in turn, as Run() does when it tries a second client class. Don't call it just
    // to look at the pointer, since it empties the Ptr; get() does that.
    T** out()
    {
        if (p_)
            p_->Release();
        p_ = nullptr;
        return &p_;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }
    // A borrowed pointer: the Ptr keeps its reference, and the caller must not release it.
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// A string property, or the HRESULT of the call that failed.
struct Text {
    // Read together with `empty`. A failed hr means the property is unknown; success with `empty`
    // set means the element has no such property; success with `empty` clear and a blank value
    // means the property is there and blank, as in an unfilled edit field.
    HRESULT hr;
    std::wstring value;
    bool empty;        // the element does not have the property
    std::string call;  // the call that read it
};

// Takes ownership of `text` and frees it on every path, so callers must not use the BSTR
// afterwards. A null BSTR from a successful call counts as a blank value, not as an absent
// property. SysStringLen gives the stored length, so the copy does not depend on a terminator.
Text FromBstr(HRESULT hr, BSTR text, const char* call)
{
    Text out{hr, {}, FAILED(hr), call};
    if (SUCCEEDED(hr) && text)
        out.value.assign(text, SysStringLen(text));
    SysFreeString(text);
    return out;
}

// The properties a screen reader asks for, through the element's own
// getters (Narrator's way; Wine answers these, while its
// GetCurrentPropertyValue is a stub that fails with E_NOTIMPL).
Text NameOf(IUIAutomationElement* element)
{
    BSTR text = nullptr;
    const HRESULT hr = element->get_CurrentName(&text);
    return FromBstr(hr, text, "IUIAutomationElement::get_CurrentName");
}

// Through the generic getter that NVDA uses, where a property's own getter
// is missing.
Text PropertyOf(IUIAutomationElement* element, PROPERTYID property, const Text& before)
{
    VARIANT value;
    VariantInit(&value);
    // TRUE asks UI Automation to ignore default values. An element without the property then
    // answers with a special "not supported" object rather than a blank string, and the VT_BSTR
    // test below can tell the two apart.
    const HRESULT hr = element->GetCurrentPropertyValueEx(property, TRUE, &value);
    // Starts out as "no such property" and is corrected once a string arrives. `call` keeps the
    // name of the getter that was tried first, so an N/A line shows both attempts.
    Text out{hr, {}, true, before.call + ", then IUIAutomationElement::GetCurrentPropertyValueEx"};
    if (SUCCEEDED(hr) && value.vt == VT_BSTR) {
        out.empty = false;
        if (value.bstrVal)
            out.value.assign(value.bstrVal, SysStringLen(value.bstrVal));
    }
    // The string was copied above, so the VARIANT can free its own BSTR here.
    VariantClear(&value);
    return out;
}

Text AutomationIdOf(IUIAutomationElement* element)
{
    BSTR text = nullptr;
    const HRESULT hr = element->get_CurrentAutomationId(&text);
    const Text out = FromBstr(hr, text, "IUIAutomationElement::get_CurrentAutomationId");
    // Falls back to the generic getter for E_NOTIMPL alone. Other failures, such as an element
    // that has gone away, are returned as they are, so that the report names the real cause.
    return hr == E_NOTIMPL ? PropertyOf(element, UIA_AutomationIdPropertyId, out) : out;
}

// The value through the Value pattern; `empty` where the element has none.
Text ValueOf(IUIAutomationElement* element)
{
    Ptr<IUIAutomationValuePattern> pattern;
    HRESULT hr =
        element->GetCurrentPatternAs(UIA_ValuePatternId, __uuidof(IUIAutomationValuePattern), pattern.outVoid());
    // A call can succeed and still give a null pattern, which means the element does not support
    // it. That returns a successful hr with `empty` set, and CheckTree and Describe treat it as
    // "has no value", not as a failed read.
    if (FAILED(hr) || !pattern) {
        const Text out{hr, {}, true, "IUIAutomationElement::GetCurrentPatternAs(UIA_ValuePatternId)"};
        return hr == E_NOTIMPL ? PropertyOf(element, UIA_ValueValuePropertyId, out) : out;
    }
    BSTR text = nullptr;
    hr = pattern->get_CurrentValue(&text);
    const Text out = FromBstr(hr, text, "IUIAutomationValuePattern::get_CurrentValue");
    return hr == E_NOTIMPL ? PropertyOf(element, UIA_ValueValuePropertyId, out) : out;
}

const char* ControlTypeName(CONTROLTYPEID type)
{
    switch (type) {
    case UIA_ButtonControlTypeId:
        return "Button";
    case UIA_ComboBoxControlTypeId:
        return "ComboBox";
    case UIA_EditControlTypeId:
        return "Edit";
    case UIA_GroupControlTypeId:
        return "Group";
    case UIA_ListControlTypeId:
        return "List";
    case UIA_ListItemControlTypeId:
        return "ListItem";
    case UIA_PaneControlTypeId:
        return "Pane";
    case UIA_TextControlTypeId:
        return "Text";
    case UIA_WindowControlTypeId:
        return "Window";
    case UIA_TitleBarControlTypeId:
        return "TitleBar";
    case UIA_MenuBarControlTypeId:
        return "MenuBar";
    case UIA_CustomControlTypeId:
        return "Custom";
    // Found::type starts at 0, so this is what an element shows when its type was read without
    // error but no number came back.
    case 0:
        return "(none)";
    default:
        return "(other)";
    }
}

// ---- Events ------------------------------------------------------------------------------------

// What the handlers heard, from UI Automation's own threads.
class Heard {
public:
    // Called by the Listener on UI Automation's threads while the main thread may be waiting. The
    // lock is dropped before notify_all, so the woken thread does not run straight into a mutex
    // that is still held.
    void add(std::wstring event)
    {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
        }
        changed_.notify_all();
    }

    // Waits until an event text contains `part`; gives that event.
    std::optional<std::wstring> waitFor(const std::wstring& part, std::chrono::milliseconds limit)
    {
        // The search covers every event since the start, not just new ones, so an event that came
        // before the call is found at once. RunClient can therefore ask for several texts one
        // after the other, whatever order they arrived in. Events are not consumed: two calls may
        // return the same one.
        std::unique_lock lock(mutex_);
        std::optional<std::wstring> found;
        changed_.wait_for(lock, limit, [&] {
            for (const std::wstring& event : events_)
                if (event.find(part) != std::wstring::npos) {
                    // Copied while the lock is held, because a later add() may move the strings in
                    // `events_` to other memory.
                    found = event;
                    return true;
                }
            return false;
        });
        return found;
    }

    std::vector<std::wstring> all()
    {
        std::lock_guard lock(mutex_);
        return events_;
    }

    // A sender's value that could not be read.
    void valueUnread(const Text& value)
    {
        // Keeps the latest unreadable value alone; an earlier one is overwritten.
        std::lock_guard lock(mutex_);
        unread_ = value;
    }
    std::optional<Text> unread()
    {
        std::lock_guard lock(mutex_);
        return unread_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::wstring> events_;
    std::optional<Text> unread_;
};

// Gives `[id] "name"`, with a property that could not be read left blank. RunClient searches the
// event texts for `"Memory clock in MHz"` including its quotes, so a change to this format has to
// be made there too.
std::wstring Describe(IUIAutomationElement* sender)
{
    if (!sender)
        return L"(no sender)";
    const Text id = AutomationIdOf(sender);
    const Text name = NameOf(sender);
    return L"[" + id.value + L"] \"" + name.value + L"\"";
}

// One COM object answering every kind of handler this client registers.
class Listener : public IUIAutomationPropertyChangedEventHandler,
                 public IUIAutomationEventHandler,
                 public IUIAutomationStructureChangedEventHandler,
                 public IUIAutomationNotificationEventHandler {
public:
    // Holds a reference to `heard`, which must outlive the last callback; RunClient takes care of
    // this by the order of its cleanup.
    explicit Listener(Heard& heard) : heard_(heard) {}
    virtual ~Listener() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        // Each of the four interfaces has its own IUnknown base inside this object, so a plain
        // cast to IUnknown would be ambiguous. COM requires the same pointer for every query for
        // IUnknown, and the property-changed base is the one used for it.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IUIAutomationPropertyChangedEventHandler))
            *object = static_cast<IUIAutomationPropertyChangedEventHandler*>(this);
        else if (iid == __uuidof(IUIAutomationEventHandler))
            *object = static_cast<IUIAutomationEventHandler*>(this);
        else if (iid == __uuidof(IUIAutomationStructureChangedEventHandler))
            *object = static_cast<IUIAutomationStructureChangedEventHandler*>(this);
        else if (iid == __uuidof(IUIAutomationNotificationEventHandler))
            *object = static_cast<IUIAutomationNotificationEventHandler*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The caller gets its own reference together with the pointer and must release it.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The result of the atomic decrement is kept in a local, because `references_` may not be
        // read once the object has been deleted. It also ensures that just one of several
        // releasing threads sees 0.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE HandlePropertyChangedEvent(IUIAutomationElement* sender, PROPERTYID property,
                                                         VARIANT value) override
    {
        // Builds a line such as `property Value of [...] "Memory clock in MHz" = "166.67"`, with
        // the automation id in the brackets. The waits in RunClient look for the quoted name and
        // for the number in it.
        std::wstring text = property == UIA_ValueValuePropertyId ? L"property Value"
                            : property == UIA_NamePropertyId     ? L"property Name"
                                                                 : L"property " + std::to_wstring(property);
        text += L" of " + Describe(sender) + L" = ";
        // The VARIANT belongs to the caller: its string is copied here and not freed. A value of
        // another type is shown by its type number.
        if (value.vt == VT_BSTR && value.bstrVal)
            text += L"\"" + std::wstring(value.bstrVal, SysStringLen(value.bstrVal)) + L"\"";
        else
            text += L"(type " + std::to_wstring(value.vt) + L")";
        heard_.add(text);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender, EVENTID event) override
    {
        const std::wstring name = event == UIA_Text_TextChangedEventId    ? L"text changed"
                                  : event == UIA_LiveRegionChangedEventId ? L"live region changed"
                                  : event == UIA_SystemAlertEventId       ? L"system alert"
                                                                          : std::to_wstring(event);
        std::wstring text = L"event " + name + L" from " + Describe(sender);
        if (sender) {
            // These events carry no text of their own, so the sender is asked for its present
            // value. That is what lets a text-changed event match the wait for "166.67".
            const Text value = ValueOf(sender);
            if (SUCCEEDED(value.hr) && !value.empty)
                text += L", its value \"" + value.value + L"\"";
            else if (FAILED(value.hr))
                heard_.valueUnread(value);
        }
        heard_.add(text);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE HandleStructureChangedEvent(IUIAutomationElement* sender, StructureChangeType change,
                                                          SAFEARRAY*) override
    {
        heard_.add(L"structure change " + std::to_wstring(int(change)) + L" of " + Describe(sender));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement* sender, NotificationKind,
                                                      NotificationProcessing, BSTR displayString, BSTR) override
    {
        const std::wstring text = displayString ? std::wstring(displayString, SysStringLen(displayString)) : L"";
        heard_.add(L"notification from " + Describe(sender) + L": \"" + text + L"\"");
        return S_OK;
    }

private:
    Heard& heard_;
    // Starts at 1, the reference of whoever created the object. RunClient gives it back with
    // Release(); the references UI Automation takes come on top.
    std::atomic<ULONG> references_{1};
};

// ---- The program under test --------------------------------------------------------------------

std::wstring Wide(const char* text)
{
    // A length of -1 makes the count include the terminator: "abc" gives 4, and the string gets 3
    // characters. Text that cannot be converted gives 0 and so an empty string.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(std::size_t(size > 0 ? size - 1 : 0), L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
    return out;
}

// A Unix path (as ctest and the scripts pass it under Wine) names the file
// on Wine's drive Z:, which is the Unix root.
std::wstring WindowsPath(std::wstring path)
{
    // "/home/a/b" becomes "Z:\home\a\b", and "C:/a/b" becomes "C:\a\b". A path that has its drive
    // and backslashes already is unchanged.
    if (!path.empty() && path[0] == L'/')
        path = L"Z:" + path;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// Carries the wanted process id into the EnumWindows callback and the window out of it, through
// the callback's single LPARAM.
struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK TakeWindowOf(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // A GUI process may also own hidden or untitled helper windows. Asking for a visible window
    // with a title passes over those.
    if (process == search->process && IsWindowVisible(window) && GetWindowTextLengthW(window) > 0) {
        search->found = window;
        // FALSE ends the enumeration, so the first match is the one kept.
        return FALSE;
    }
    return TRUE;
}

HWND WaitForWindow(DWORD process, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        // Made afresh for each round, so `found` is set only by the enumeration that follows. The
        // loop looks ten times a second until a window turns up or the limit is over.
        Search search{process, nullptr};
        EnumWindows(TakeWindowOf, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

// ---- What the window offers --------------------------------------------------------------------

struct Expected {
    const char* id;  // the control's object name
    const wchar_t* name;
    CONTROLTYPEID type;
    const wchar_t* value;  // nullptr: not read (a button has none)
};

// Every control a user reads or works, with what a screen reader should
// find at start.
const Expected kControls[] = {
    {"EDITns", L"Memory access time in nanoseconds", UIA_EditControlTypeId, L""},
    {"COBram", L"Memory type", UIA_ComboBoxControlTypeId, L"DDR"},
    {"BTNumrechnen", L"Convert access time", UIA_ButtonControlTypeId, nullptr},
    {"EDITnsmhz", L"Memory clock in MHz", UIA_EditControlTypeId, L""},
    {"EDITmhz1", L"Effective memory clock in MHz", UIA_EditControlTypeId, L""},
    {"EDITcfm", L"Airflow in cubic feet per minute", UIA_EditControlTypeId, L""},
    {"EDITmmmh", L"Airflow in cubic metres per hour", UIA_EditControlTypeId, L""},
    {"Button1", L"Convert airflow", UIA_ButtonControlTypeId, nullptr},
    {"EDITmhz", L"Processor clock in MHz", UIA_EditControlTypeId, L""},
    {"BTNrating", L"Convert rating", UIA_ButtonControlTypeId, nullptr},
    {"EDITrating", L"Performance rating", UIA_EditControlTypeId, L""},
    {"EDITmulti", L"Clock multiplier", UIA_EditControlTypeId, L""},
    {"BTNrechnen", L"Calculate processor clocks and power", UIA_ButtonControlTypeId, nullptr},
    {"COBfsb", L"Front-side bus clock in MHz", UIA_ComboBoxControlTypeId, L"133.33"},
    {"COBcputyp", L"Processor type", UIA_ComboBoxControlTypeId, L""},
    {"EDITvcore", L"Core voltage in volts", UIA_EditControlTypeId, L""},
    {"EDITcpu", L"Core clock in MHz", UIA_EditControlTypeId, L""},
    {"EDITagp", L"AGP bus clock in MHz", UIA_EditControlTypeId, L""},
    {"EDITpci", L"PCI bus clock in MHz", UIA_EditControlTypeId, L""},
    {"EDITabwaerme", L"Power dissipation in watts", UIA_EditControlTypeId, L""},
    {"BTNhalt", L"Close", UIA_ButtonControlTypeId, nullptr},
    {"GBOXram", L"RAM", UIA_GroupControlTypeId, nullptr},
    {"Label1", L"ns", UIA_TextControlTypeId, nullptr},
};

// Qt's automation id is the path of object names down to the control.
bool IdNames(const std::wstring& id, const std::wstring& objectName)
{
    // Accepts the bare name, or the name as the last part of a dotted path. For "EDITns", the id
    // "a.b.EDITns" matches and "a.b.XEDITns" does not, because the character before the name must
    // be a dot. The size test comes first so that the index of that character cannot go below 0.
    if (id == objectName)
        return true;
    return id.size() > objectName.size() && id.ends_with(objectName) && id[id.size() - objectName.size() - 1] == L'.';
}

// An element as read: its properties, each with the HRESULT of its call.
struct Found {
    // ReadElement fills `element` and Flat::read fills `node`; the other one stays null. SetValue
    // and Invoke use `element`, so they need a tree that came from ReadTree. The Ptr also makes
    // Found movable but not copyable.
    Ptr<IUIAutomationElement> element;  // read through IUIAutomation
    HUIANODE node = nullptr;            // or through the flat functions
    // Each property starts out as a failed read, so one that is never filled in shows up as
    // unavailable and cannot pass for a blank text.
    Text id{E_FAIL, {}, true, {}};
    Text name{E_FAIL, {}, true, {}};
    Text value{E_FAIL, {}, true, {}};
    HRESULT typeHr = E_FAIL;
    CONTROLTYPEID type = 0;
    RECT bounds{};  // on the screen
};

// UIA_BoundingRectanglePropertyId's left, top, width and height.
RECT Bounds(VARIANT& value)
{
    RECT bounds{};
    double* numbers = nullptr;
    // Anything but an array of four doubles leaves the rectangle all zero. The last two numbers
    // are a width and a height, so 10, 20, 100, 30 becomes left 10, top 20, right 110, bottom 50.
    if (value.vt == (VT_ARRAY | VT_R8) && value.parray && value.parray->rgsabound[0].cElements == 4 &&
        SUCCEEDED(SafeArrayAccessData(value.parray, reinterpret_cast<void**>(&numbers)))) {
        bounds = {LONG(numbers[0]), LONG(numbers[1]), LONG(numbers[0] + numbers[2]), LONG(numbers[1] + numbers[3])};
        SafeArrayUnaccessData(value.parray);
    }
    return bounds;
}

// One note line per element: id, control type, name, and the value if the element has one. A
// property that could not be read shows its HRESULT in place of the text.
void Describe(Report& report, const Found& found)
{
    auto shown = [](const Text& text) {
        return FAILED(text.hr) ? "(" + Hex(text.hr) + ")" : "\"" + Narrow(text.value) + "\"";
    };
    report.note(shown(found.id) + "  " +
                (FAILED(found.typeHr) ? "(" + Hex(found.typeHr) + ")" : std::string(ControlTypeName(found.type))) +
                "  " + shown(found.name) + (found.value.empty ? "" : "  value " + shown(found.value)));
}

// The window and what lies below it, as one of the two readers found them.
struct Tree {
    Found window;
    std::vector<Found> elements;
    std::string typeCall;  // the call that reads the control type

    // The control by its automation id; where no id can be read, by the
    // name it should have (as a screen reader's user finds it).
    const Found* find(const char* objectName) const
    {
        // The pointer that is returned points into `elements`, so it is valid only while the tree
        // lives and its vector is not changed.
        const std::wstring wanted = Wide(objectName);
        for (const Found& found : elements)
            if (SUCCEEDED(found.id.hr) && IdNames(found.id.value, wanted))
                return &found;
        // With at least one readable id the ids can be relied on, so a control that did not turn
        // up really is absent. Matching by name as well would hide a wrong object name in the
        // program.
        if (SUCCEEDED(idHr()))
            return nullptr;
        for (const Expected& control : kControls)
            if (std::strcmp(control.id, objectName) == 0)
                for (const Found& found : elements)
                    if (SUCCEEDED(found.name.hr) && found.name.value == control.name)
                        return &found;
        return nullptr;
    }
    // Whether the automation ids could be read at all.
    HRESULT idHr() const
    {
        // One readable id is enough for S_OK. An empty tree gives S_OK too, and CheckTree depends
        // on that: it calls elements.front() only after this has reported a failure.
        for (const Found& found : elements)
            if (SUCCEEDED(found.id.hr))
                return S_OK;
        return elements.empty() ? S_OK : elements.front().id.hr;
    }
};

// ---- Reading through IUIAutomation ---------------------------------------------------------------

Found ReadElement(Ptr<IUIAutomationElement> element)
{
    Found found;
    found.id = AutomationIdOf(element.get());
    found.name = NameOf(element.get());
    found.value = ValueOf(element.get());
    // The type and its HRESULT are kept side by side, because a type of 0 alone would not say
    // whether the call failed.
    found.typeHr = element->get_CurrentControlType(&found.type);
    element->get_CurrentBoundingRectangle(&found.bounds);
    // Moved last, since every read above goes through `element`, which is null afterwards.
    found.element = std::move(element);
    return found;
}

// The window element and every element below it; false when the calls for
// them fail (reported).
bool ReadTree(Report& report, IUIAutomation* automation, HWND window, Tree& tree)
{
    tree.typeCall = "IUIAutomationElement::get_CurrentControlType";
    Ptr<IUIAutomationElement> root;
    HRESULT hr = automation->ElementFromHandle(window, root.out());
    if (FAILED(hr) || !root) {
        report.unavailable("window element", "IUIAutomation::ElementFromHandle", hr);
        return false;
    }
    // (What Wine leaves out: the generic getter, which UI Automation's own
    // documentation shows first.)
    static bool probed = false;
    VARIANT probe;
    VariantInit(&probe);
    // A probe for the report alone: its result changes nothing in how the tree is read. RunClient
    // reads the tree twice, and the static flag keeps the note from being printed a second time.
    hr = probed ? S_OK : root->GetCurrentPropertyValue(UIA_NamePropertyId, &probe);
    VariantClear(&probe);
    probed = true;
    if (FAILED(hr))
        report.note("IUIAutomationElement::GetCurrentPropertyValue(UIA_NamePropertyId) fails with " + Hex(hr) +
                    "; reading through the element's getters");
    // `root` is null from here on; the window element now belongs to the tree and is reached
    // through tree.window.element.
    tree.window = ReadElement(std::move(root));

    Ptr<IUIAutomationCondition> all;
    hr = automation->CreateTrueCondition(all.out());
    if (FAILED(hr)) {
        report.unavailable("controls", "IUIAutomation::CreateTrueCondition", hr);
        return false;
    }
    Ptr<IUIAutomationElementArray> found;
    hr = tree.window.element->FindAll(TreeScope_Descendants, all.get(), found.out());
    if (FAILED(hr)) {
        report.unavailable("controls", "IUIAutomationElement::FindAll(TreeScope_Descendants)", hr);
        return false;
    }
    if (!found) {
        // (Wine's answer where it finds nothing.)
        report.note("IUIAutomationElement::FindAll(TreeScope_Descendants) gave S_OK and no array");
        // Still counted as read: the tree holds the window and no controls, and CheckTree then
        // reports each expected control as a FAIL.
        return true;
    }
    int count = 0;
    found->get_Length(&count);
    for (int index = 0; index < count; ++index) {
        Ptr<IUIAutomationElement> element;
        // An element that cannot be fetched, for example because it has gone since FindAll, is
        // left out and the rest are still read.
        if (SUCCEEDED(found->GetElement(index, element.out())) && element)
            tree.elements.push_back(ReadElement(std::move(element)));
    }
    return true;
}

// ---- Reading through the flat functions ------------------------------------------------------------

// UI Automation's flat client functions (UiaNodeFromHandle and its kin),
// looked up at run time: where the COM client is missing, Wine may still
// have these, and the program then still starts where one is missing.
class Flat {
public:
    explicit Flat(Report& report) : report_(report) { library_ = LoadLibraryW(L"uiautomationcore.dll"); }

    // Must return true before readTree() or property() is called, since both call through the
    // function pointers set here. The && stops at the first function that cannot be found, so one
    // N/A line is printed and not four.
    bool ready()
    {
        return resolve(nodeFromHandle_, "UiaNodeFromHandle") && resolve(getPropertyValue_, "UiaGetPropertyValue") &&
               resolve(navigate_, "UiaNavigate") && resolve(nodeFromVariant_, "UiaHUiaNodeFromVariant");
    }

    bool readTree(HWND window, Tree& tree)
    {
        tree.typeCall = "UiaGetPropertyValue(UIA_ControlTypePropertyId)";
        HUIANODE root = nullptr;
        const HRESULT hr = nodeFromHandle_(window, &root);
        if (FAILED(hr) || !root) {
            report_.unavailable("window element", "UiaNodeFromHandle", hr);
            return false;
        }
        tree.window = read(root);
        // The window is at depth 0 of the walk as the parent; its own properties go to tree.window
        // and not into `elements`, the same split as in ReadTree.
        return walk(root, tree, 0);
    }

    Text property(HUIANODE node, PROPERTYID id)
    {
        VARIANT value;
        VariantInit(&value);
        const HRESULT hr = getPropertyValue_(node, id, &value);
        // `empty` starts from whether the call left the VARIANT without content; the VT_UNKNOWN
        // test below adds the object that UI Automation gives for a property the element does not
        // support.
        Text out{hr, {}, value.vt == VT_EMPTY, "UiaGetPropertyValue(" + std::to_string(id) + ")"};
        if (SUCCEEDED(hr) && value.vt == VT_BSTR && value.bstrVal)
            out.value.assign(value.bstrVal, SysStringLen(value.bstrVal));
        if (SUCCEEDED(hr) && value.vt == VT_UNKNOWN)  // the "not supported" value
            out.empty = true;
        return out;
    }

private:
    // F comes from the type of the member passed in, so each function name must be paired with the
    // alias that has its exact signature. The compiler cannot check this, as GetProcAddress
    // returns an untyped address.
    template <typename F> bool resolve(F*& function, const char* name)
    {
        function = library_ ? reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(library_, name))) : nullptr;
        if (!function)
            report_.unavailable("flat client", std::string("GetProcAddress(uiautomationcore.dll, ") + name + ")",
                                HRESULT_FROM_WIN32(GetLastError()));
        return function != nullptr;
    }

    Found read(HUIANODE node)
    {
        Found found;
        found.node = node;
        found.id = property(node, UIA_AutomationIdPropertyId);
        found.name = property(node, UIA_NamePropertyId);
        found.value = property(node, UIA_ValueValuePropertyId);
        VARIANT type;
        VariantInit(&type);
        found.typeHr = getPropertyValue_(node, UIA_ControlTypePropertyId, &type);
        if (SUCCEEDED(found.typeHr) && type.vt == VT_I4)
            found.type = type.lVal;
        VARIANT bounds;
        VariantInit(&bounds);
        if (SUCCEEDED(getPropertyValue_(node, UIA_BoundingRectanglePropertyId, &bounds)))
            found.bounds = Bounds(bounds);
        return found;
    }

    // The first child or the next sibling of a node, or null.
    HUIANODE step(HUIANODE node, NavigateDirection direction, HRESULT& hr)
    {
        // The condition lets every node through, so navigation follows the raw tree. The request
        // caches no properties or patterns, and the Full mode gives a node that read() can still
        // query.
        UiaCondition all{ConditionType_True};
        UiaCacheRequest request{&all, TreeScope_Element, nullptr, 0, nullptr, 0, AutomationElementMode_Full};
        SAFEARRAY* found = nullptr;
        BSTR structure = nullptr;
        hr = navigate_(node, direction, &all, &request, &found, &structure);
        SysFreeString(structure);
        // Null has two meanings here, told apart by `hr`: a failed call, or simply no further
        // node. walk() looks at `hr` after its loop for that reason.
        if (FAILED(hr) || !found)
            return nullptr;
        // The answer is a two-dimensional array, hence two indices; its first cell holds the node
        // that was navigated to. If the cell cannot be turned into a node, `next` stays null and
        // the walk sees the end of the siblings.
        LONG indices[2] = {0, 0};
        VARIANT first;
        VariantInit(&first);
        HUIANODE next = nullptr;
        if (SUCCEEDED(SafeArrayGetElement(found, indices, &first)))
            nodeFromVariant_(&first, &next);
        return next;
    }

    // Reads depth first, each node before its children. The depth limit stops runaway nesting: the
    // window's children are read at depth 0 and nodes at depth 8 are read but not entered, so nine
    // levels are covered.
    bool walk(HUIANODE parent, Tree& tree, int depth)
    {
        HRESULT hr = S_OK;
        for (HUIANODE node = step(parent, NavigateDirection_FirstChild, hr); node;
             node = step(node, NavigateDirection_NextSibling, hr)) {
            tree.elements.push_back(read(node));
            // The inner call has already reported its failure, so this level just passes it up and
            // the N/A line appears once.
            if (depth < 8 && !walk(node, tree, depth + 1))
                return false;
        }
        if (FAILED(hr)) {
            report_.unavailable("controls", "UiaNavigate", hr);
            return false;
        }
        return true;
    }

    using NodeFromHandle = HRESULT WINAPI(HWND, HUIANODE*);
    using GetPropertyValue = HRESULT WINAPI(HUIANODE, PROPERTYID, VARIANT*);
    using Navigate = HRESULT WINAPI(HUIANODE, NavigateDirection, UiaCondition*, UiaCacheRequest*, SAFEARRAY**, BSTR*);
    using NodeFromVariant = HRESULT WINAPI(VARIANT*, HUIANODE*);

    Report& report_;
    HMODULE library_ = nullptr;
    NodeFromHandle* nodeFromHandle_ = nullptr;
    GetPropertyValue* getPropertyValue_ = nullptr;
    Navigate* navigate_ = nullptr;
    NodeFromVariant* nodeFromVariant_ = nullptr;
};

// ---- Checking what was read -------------------------------------------------------------------------

void CheckTree(Report& report, const Tree& tree)
{
    const Found& window = tree.window;
    if (FAILED(window.name.hr))
        report.unavailable("window name", window.name.call, window.name.hr);
    else
        report.expect(window.name.value == L"Mervolt", "window name", "\"" + Narrow(window.name.value) + "\"");
    if (FAILED(window.typeHr))
        report.unavailable("window role", tree.typeCall, window.typeHr);
    else
        report.expect(window.type == UIA_WindowControlTypeId, "window role", ControlTypeName(window.type));

    // The whole list is printed before the checks, so a FAIL below can be compared with what the
    // window really offers.
    report.note("the window has " + std::to_string(tree.elements.size()) + " elements below it:");
    for (const Found& found : tree.elements)
        Describe(report, found);
    if (FAILED(tree.idHr()))
        report.unavailable("automation ids (controls found by name instead)", tree.elements.front().id.call,
                           tree.idHr());

    // Each control is judged by itself, and a missing or unreadable one does not stop the others.
    // A failed read is N/A and not FAIL, because it says nothing about the program.
    for (const Expected& control : kControls) {
        const std::string step = control.id;
        const Found* found = tree.find(control.id);
        if (!found) {
            report.fail(step, "no element with this automation id");
            continue;
        }
        if (FAILED(found->name.hr)) {
            report.unavailable(step, found->name.call, found->name.hr);
            continue;
        }
        if (FAILED(found->typeHr)) {
            report.unavailable(step, tree.typeCall, found->typeHr);
            continue;
        }
        std::string detail = "\"" + Narrow(found->name.value) + "\", " + ControlTypeName(found->type);
        bool right = found->name.value == control.name && found->type == control.type;
        // A value that cannot be read gets its own N/A step, and the name and control type are
        // still judged. So one control may print two lines.
        if (control.value) {
            if (FAILED(found->value.hr)) {
                report.unavailable(step + " value", found->value.call, found->value.hr);
            } else {
                detail += ", value \"" + Narrow(found->value.value) + "\"";
                // Most expected values are blank, and an element without any value also has a
                // blank text here. The `empty` flag is what keeps the latter from passing as a
                // blank field.
                right = right && !found->value.empty && found->value.value == control.value;
            }
        }
        if (!right)
            detail += "; wanted \"" + Narrow(control.name) + "\", " + ControlTypeName(control.type) +
                      (control.value ? ", value \"" + Narrow(control.value) + "\"" : "");
        report.expect(right, step, detail);
    }
}

// ---- Working the window -------------------------------------------------------------------------

// Types into a field as a screen reader's user can, through the Value
// pattern; false (reported) where that is not available.
bool SetValue(Report& report, const Tree& tree, const char* objectName, const wchar_t* text)
{
    const std::string step = std::string("type into ") + objectName;
    const Found* found = tree.find(objectName);
    if (!found) {
        report.fail(step, "no element with this automation id");
        return false;
    }
    Ptr<IUIAutomationValuePattern> pattern;
    HRESULT hr =
        found->element->GetCurrentPatternAs(UIA_ValuePatternId, __uuidof(IUIAutomationValuePattern), pattern.outVoid());
    if (FAILED(hr) || !pattern) {
        // If the call succeeded but gave no pattern, hr would print as 0x00000000 on a line that
        // reports a failure, so E_NOINTERFACE stands in for it.
        report.unavailable(step, "IUIAutomationElement::GetCurrentPatternAs(UIA_ValuePatternId)",
                           FAILED(hr) ? hr : E_NOINTERFACE);
        return false;
    }
    // SetValue takes a BSTR, which carries its length in front of the text, so the wide literal
    // cannot be passed directly. It stays the caller's and is freed right after the call, whether
    // that worked or not.
    BSTR value = SysAllocString(text);
    hr = pattern->SetValue(value);
    SysFreeString(value);
    if (FAILED(hr)) {
        report.unavailable(step, "IUIAutomationValuePattern::SetValue", hr);
        return false;
    }
    report.pass(step, "IUIAutomationValuePattern::SetValue(\"" + Narrow(text) + "\")");
    return true;
}

// Presses a button through the Invoke pattern, as a screen reader's
// "activate" does; false (reported) where that is not available.
bool Invoke(Report& report, const Tree& tree, const char* objectName)
{
    const std::string step = std::string("invoke ") + objectName;
    const Found* found = tree.find(objectName);
    if (!found) {
        report.fail(step, "no element with this automation id");
        return false;
    }
    Ptr<IUIAutomationInvokePattern> pattern;
    HRESULT hr = found->element->GetCurrentPatternAs(UIA_InvokePatternId, __uuidof(IUIAutomationInvokePattern),
                                                     pattern.outVoid());
    // Handled as in SetValue: either outcome is N/A, and the false result makes RunClient click
    // with the mouse.
    if (FAILED(hr) || !pattern) {
        report.unavailable(step, "IUIAutomationElement::GetCurrentPatternAs(UIA_InvokePatternId)",
                           FAILED(hr) ? hr : E_NOINTERFACE);
        return false;
    }
    hr = pattern->Invoke();
    if (FAILED(hr)) {
        report.unavailable(step, "IUIAutomationInvokePattern::Invoke", hr);
        return false;
    }
    report.pass(step, "IUIAutomationInvokePattern::Invoke()");
    return true;
}

// Types text with the keyboard into the focused window, and clicks with the
// mouse: what a user does when UI Automation cannot. A click says where the
// pointer was when it pressed, for the log.
std::string Click(HWND window, const RECT& where)
{
    SetForegroundWindow(window);
    // The click goes to the window under the pointer once it is in front.
    for (int tries = 0; GetForegroundWindow() != window && tries < 20; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // First the move, then the press once the pointer is there, as a hand
    // does: Wine moves X's pointer in its own time.
    const int x = (where.left + where.right) / 2;
    const int y = (where.top + where.bottom) / 2;
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    INPUT move = {};
    move.type = INPUT_MOUSE;
    move.mi.dx = MulDiv(x - left, 65535, std::max(width - 1, 1));
    move.mi.dy = MulDiv(y - top, 65535, std::max(height - 1, 1));
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    SendInput(1, &move, sizeof(INPUT));
    POINT at = {};
    for (int tries = 0; tries < 20; ++tries) {
        GetCursorPos(&at);
        if (at.x == x && at.y == y)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const HWND under = WindowFromPoint(at);
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, press, sizeof(INPUT));
    return "pressed at " + std::to_string(at.x) + "," + std::to_string(at.y) + " (aimed at " + std::to_string(x) + "," +
           std::to_string(y) + "), over " + (under == window ? "the window" : "another window") +
           (GetForegroundWindow() == window ? ", in front" : ", not in front");
}

void Type(const wchar_t* text)
{
    for (const wchar_t* c = text; *c; ++c) {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        // With KEYEVENTF_UNICODE the scan code field carries the UTF-16 unit itself and the
        // virtual key stays 0. The text therefore does not depend on the keyboard layout.
        inputs[0].ki.wScan = inputs[1].ki.wScan = WORD(*c);
        inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
        inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, inputs, sizeof(INPUT));
    }
}

// What the window says after "=" with 6 ns and DDR.
const std::wstring kAnnouncement = L"Memory clock 166.67 MHz, effective 333.34 MHz";

struct Listening {
    // Covers the registration for Value and Name together, as both are asked for in one call.
    bool propertyChanges = false;
    std::vector<EVENTID> events;
    std::string firstCall;  // the first registration that failed, and how
    HRESULT firstHr = S_OK;
    // Notifications are tracked apart from the other registrations, because they decide a
    // different step: "announcement" here, "result event" for the rest.
    std::string notificationCall;
    HRESULT notificationHr = S_OK;

    // False when nothing could be registered that might report the result. RunClient then calls
    // the result event unavailable; with even one registration, silence counts as a failure.
    bool any() const { return propertyChanges || !events.empty(); }
    void failed(const std::string& call, HRESULT hr)
    {
        // Keeps the first failure, which is the one the N/A line will name; the later ones appear
        // as notes.
        if (!firstCall.empty())
            return;
        firstCall = call;
        firstHr = hr;
    }
};

// Registers for what a screen reader listens to in a window: changed
// values and names, changed text, live regions, alerts, notifications.
Listening Listen(Report& report, IUIAutomation* automation, IUIAutomationElement* window, Listener* listener)
{
    Listening listening;
    PROPERTYID properties[] = {UIA_ValueValuePropertyId, UIA_NamePropertyId};
    // Subtree covers the window itself and everything below it, so one registration on the window
    // hears each of its controls.
    HRESULT hr = automation->AddPropertyChangedEventHandlerNativeArray(window, TreeScope_Subtree, nullptr, listener,
                                                                       properties, 2);
    if (FAILED(hr)) {
        report.note("IUIAutomation::AddPropertyChangedEventHandlerNativeArray failed with " + Hex(hr));
        // The older method takes the same two ids as a SAFEARRAY. They are stored as VT_I4 because
        // a PROPERTYID is an int. The array remains ours and is destroyed after the call.
        SAFEARRAY* list = SafeArrayCreateVector(VT_I4, 0, 2);
        for (LONG index = 0; index < 2; ++index)
            SafeArrayPutElement(list, &index, &properties[index]);
        hr = automation->AddPropertyChangedEventHandler(window, TreeScope_Subtree, nullptr, listener, list);
        SafeArrayDestroy(list);
        if (FAILED(hr)) {
            listening.failed("IUIAutomation::AddPropertyChangedEventHandler", hr);
            report.note("IUIAutomation::AddPropertyChangedEventHandler failed with " + Hex(hr));
        }
    }
    listening.propertyChanges = SUCCEEDED(hr);
    for (EVENTID event : {UIA_Text_TextChangedEventId, UIA_LiveRegionChangedEventId, UIA_SystemAlertEventId}) {
        hr = automation->AddAutomationEventHandler(event, window, TreeScope_Subtree, nullptr, listener);
        const std::string call = "IUIAutomation::AddAutomationEventHandler(" + std::to_string(event) + ")";
        if (SUCCEEDED(hr)) {
            listening.events.push_back(event);
        } else {
            listening.failed(call, hr);
            report.note(call + " failed with " + Hex(hr));
        }
    }
    Ptr<IUIAutomation5> automation5;
    // Notification events came with a later interface than the one used so far. Where the query
    // fails, that HRESULT becomes the reason given for the announcement step.
    hr = automation->QueryInterface(__uuidof(IUIAutomation5), automation5.outVoid());
    listening.notificationCall = "IUIAutomation::QueryInterface(IUIAutomation5)";
    if (SUCCEEDED(hr)) {
        hr = automation5->AddNotificationEventHandler(window, TreeScope_Subtree, nullptr, listener);
        listening.notificationCall = "IUIAutomation5::AddNotificationEventHandler";
    }
    // Belongs to whichever call is named in `notificationCall`: the query if that failed,
    // otherwise the registration.
    listening.notificationHr = hr;
    if (FAILED(hr))
        report.note(listening.notificationCall + " failed with " + Hex(hr));
    return listening;
}

// Starts the program on the windows platform, whatever the caller's Qt
// setting; its window, or null.
HWND Start(Report& report, const std::wstring& program, PROCESS_INFORMATION& process)
{
    // Set in this process, and inherited by the program because CreateProcessW gets no environment
    // block of its own.
    SetEnvironmentVariableW(L"QT_QPA_PLATFORM", L"windows");
    // The quotes keep a path with blanks together as one argument. The string is a local, since
    // CreateProcessW may write into the command line and must not be given a constant.
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // On failure `process` stays zeroed, and Run() uses the null process handle to skip Stop().
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        report.fail("start", "CreateProcess " + Narrow(program) + ": error " + std::to_string(GetLastError()));
        return nullptr;
    }
    const HWND window = WaitForWindow(process.dwProcessId, std::chrono::seconds(120));
    report.expect(window != nullptr, "start", "the program's window is shown");
    // (Qt answers UI Automation once the window is up and running.)
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return window;
}

// Asks the window to close, then gives the process 10 seconds before ending it by force. With no
// window there is nothing to ask, so a program that never showed one is waited for and then ended.
void Stop(Report& report, HWND window, PROCESS_INFORMATION& process)
{
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        report.note("the program did not end on WM_CLOSE; ended it");
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// 6 ns with DDR (the preset) gives 166.67 MHz, 333.34 MHz effective.
void CheckResults(Report& report, const Tree& after)
{
    // 1000 / 6 ns is 166.67 MHz. The effective clock for DDR is twice the rounded figure, 333.34;
    // doubling before rounding would give 333.33 and fail this check.
    for (const auto& [id, wanted] : {std::pair{"EDITnsmhz", L"166.67"}, std::pair{"EDITmhz1", L"333.34"}}) {
        const std::string step = std::string("result ") + id;
        const Found* found = after.find(id);
        if (!found)
            report.fail(step, "no element with this automation id");
        else if (FAILED(found->value.hr))
            report.unavailable(step, found->value.call, found->value.hr);
        else
            report.expect(found->value.value == wanted, step,
                          "value \"" + Narrow(found->value.value) + "\"" +
                              (found->value.value == wanted ? "" : ", wanted \"" + Narrow(wanted) + "\""));
    }
}

// With the keyboard and the mouse, where UI Automation cannot type or press.
std::string ClickOn(HWND window, const Tree& tree, const char* objectName)
{
    std::string where = "not found";
    if (const Found* found = tree.find(objectName))
        where = Click(window, found->bounds);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return where;
}

void TypeInto(HWND window, const Tree& tree, const char* objectName, const wchar_t* text)
{
    // The click gives the field the keyboard focus, which Type() depends on as it names no target.
    ClickOn(window, tree, objectName);
    Type(text);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// Everything through IUIAutomation: read, type, invoke, listen.
void RunClient(Report& report, IUIAutomation* automation, HWND window, bool treeOnly, bool expectNotification)
{
    Tree tree;
    if (!ReadTree(report, automation, window, tree))
        return;
    CheckTree(report, tree);
    if (treeOnly)
        return;

    Heard heard;
    auto* listener = new Listener(heard);
    const Listening listening = Listen(report, automation, tree.window.element.get(), listener);

    if (!SetValue(report, tree, "EDITns", L"6")) {
        report.note("typing 6 with the keyboard instead");
        TypeInto(window, tree, "EDITns", L"6");
    }
    if (!Invoke(report, tree, "BTNumrechnen")) {
        report.note("clicking = with the mouse instead");
        const std::string where = ClickOn(window, tree, "BTNumrechnen");
        // Should no event from the result field follow the click (its name
        // is in the event where its value cannot be read), the click goes
        // once more, and the log says so.
        if (listening.any() && !heard.waitFor(L"\"Memory clock in MHz\"", std::chrono::seconds(3))) {
            report.note("no result 3 s after the click on = (" + where + "): clicked once more");
            ClickOn(window, tree, "BTNumrechnen");
        }
    }
    Tree after;
    if (ReadTree(report, automation, window, after))
        CheckResults(report, after);

    // The result field tells that it changed (a text-changed event or its
    // new value), and the window says the whole result.
    const auto changed = heard.waitFor(L"166.67", std::chrono::seconds(10));
    const auto fromResult = heard.waitFor(L"\"Memory clock in MHz\"", std::chrono::seconds(1));
    const auto announced = heard.waitFor(kAnnouncement, std::chrono::seconds(changed ? 2 : 1));
    for (const std::wstring& event : heard.all())
        report.note("heard: " + Narrow(event));
    const std::optional<Text> unread = heard.unread();
    if (changed) {
        report.pass("result event", Narrow(*changed));
    } else if (fromResult && unread) {
        // The event came; what it says, the client cannot read.
        report.pass("result event", Narrow(*fromResult));
        report.unavailable("result event's value", unread->call, unread->hr);
    } else if (!listening.any()) {
        report.unavailable("result event", listening.firstCall, listening.firstHr);
    } else {
        report.fail("result event", "no event carried \"166.67\" within 10 s");
    }
    if (announced)
        report.pass("announcement", Narrow(*announced));
    else if (FAILED(listening.notificationHr))
        report.unavailable("announcement", listening.notificationCall, listening.notificationHr);
    else if (expectNotification)
        report.fail("announcement", "no notification \"" + Narrow(kAnnouncement) + "\"");
    else
        report.note("no notification event: the window raises one from Qt 6.8 on");

    automation->RemoveAllEventHandlers();
    listener->Release();
}

// Where there is no IUIAutomation: reading through the flat functions, the
// typing and the click done with the keyboard and the mouse.
void RunFlat(Report& report, HWND window, bool treeOnly, HRESULT clientHr)
{
    Flat flat(report);
    if (!flat.ready())
        return;
    Tree tree;
    if (!flat.readTree(window, tree))
        return;
    CheckTree(report, tree);
    if (treeOnly)
        return;
    // These steps need the COM client. Listing them as N/A with the HRESULT that ruled it out
    // keeps the exit status from being 0 on a run that never tested them.
    for (const char* step : {"type into EDITns", "invoke BTNumrechnen", "result event", "announcement"})
        report.unavailable(step, "CoCreateInstance(CLSID_CUIAutomation)", clientHr);
    report.note("typing 6 and clicking = with the keyboard and the mouse instead");
    TypeInto(window, tree, "EDITns", L"6");
    ClickOn(window, tree, "BTNumrechnen");
    Tree after;
    if (flat.readTree(window, after))
        CheckResults(report, after);
}

int Run(const std::wstring& program, bool treeOnly, bool expectNotification)
{
    Report report;
    // In the multithreaded apartment the event handlers are called on other threads, so the main
    // thread can block in Heard::waitFor without running a message loop.
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(hr)) {
        report.unavailable("COM", "CoInitializeEx", hr);
        return report.finish();
    }
    // The client of Windows 8 and later (IUIAutomation2 to 6, notifications
    // among them), else the first one.
    Ptr<IUIAutomation> automation;
    HRESULT clientHr = CoCreateInstance(CLSID_CUIAutomation8, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IUIAutomation),
                                        automation.outVoid());
    if (FAILED(clientHr)) {
        report.note("CoCreateInstance(CLSID_CUIAutomation8) failed with " + Hex(clientHr));
        clientHr = CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IUIAutomation),
                                    automation.outVoid());
    }
    // Not the end of the run: the program is still started, and RunFlat does what it can. The N/A
    // counted here already rules out exit status 0.
    if (FAILED(clientHr) || !automation) {
        report.unavailable("client", "CoCreateInstance(CLSID_CUIAutomation)", clientHr);
        report.note("reading through the flat functions (UiaNodeFromHandle) instead");
    }

    PROCESS_INFORMATION process{};
    const HWND window = Start(report, program, process);
    if (window) {
        if (automation)
            RunClient(report, automation.get(), window, treeOnly, expectNotification);
        else
            RunFlat(report, window, treeOnly, clientHr);
    }
    // Stop() also runs when the process started but showed no window, so the program is not left
    // behind.
    if (process.hProcess)
        Stop(report, window, process);
    const int status = report.finish();
    // The client must be released while COM is still up. Left to the destructor at the end of the
    // scope, the release would come after CoUninitialize.
    automation = {};
    CoUninitialize();
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    bool treeOnly = false;
    bool expectNotification = false;
    int next = 1;
    // Options come before the program, in either order. The loop stops at the first argument that
    // is not a known option, and that one must also be the last.
    for (; next < argc && argv[next][0] == '-'; ++next) {
        if (std::strcmp(argv[next], "--tree") == 0)
            treeOnly = true;
        else if (std::strcmp(argv[next], "--notification") == 0)
            expectNotification = true;
        else
            break;
    }
    if (next != argc - 1) {
        std::fprintf(stderr, "usage: uia_client [--tree] [--notification] PROGRAM\n");
        // Differs from the 0, 1 and 2 of Report::finish, so a script can tell a wrong command line
        // from a test result.
        return 64;
    }
    return Run(WindowsPath(Wide(argv[next])), treeOnly, expectNotification);
}

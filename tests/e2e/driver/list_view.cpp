#include "tests/e2e/driver/list_view.hpp"

#include "tests/e2e/driver/sjis_text.hpp"

#include <commctrl.h>

#include <stdexcept>

namespace e2e {
namespace {

constexpr UINT kAnswerTimeout = 5000;
constexpr int kTextCapacity = 1024; // wide characters
constexpr SIZE_T kBlockSize = sizeof(LVITEMW) + kTextCapacity * sizeof(wchar_t);

LRESULT Ask(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(list, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeout,
                             &result)) {
        throw std::runtime_error("the list view did not answer");
    }
    return static_cast<LRESULT>(result);
}

} // namespace

RemoteListView::RemoteListView(HWND list) : list_(list) {
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    process_ =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_ != nullptr) {
        remote_ =
            VirtualAllocEx(process_, nullptr, kBlockSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    if (remote_ == nullptr) {
        if (process_ != nullptr) {
            CloseHandle(process_);
        }
        throw std::runtime_error("cannot reach the list view's process");
    }
}

RemoteListView::~RemoteListView() {
    VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
    CloseHandle(process_);
}

int RemoteListView::Count() const {
    return static_cast<int>(Ask(list_, LVM_GETITEMCOUNT, 0, 0));
}

std::string RemoteListView::Cell(int row, int column) const {
    auto* remoteItem = static_cast<LVITEMW*>(remote_);
    auto* remoteText = reinterpret_cast<wchar_t*>(remoteItem + 1);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = remoteText;
    item.cchTextMax = kTextCapacity;
    if (!WriteProcessMemory(process_, remoteItem, &item, sizeof item, nullptr)) {
        throw std::runtime_error("cannot write into the list view's process");
    }
    const auto length = Ask(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                            reinterpret_cast<LPARAM>(remoteItem));
    std::wstring text(static_cast<size_t>(length), L'\0');
    if (length > 0 && !ReadProcessMemory(process_, remoteText, text.data(),
                                         text.size() * sizeof(wchar_t), nullptr)) {
        throw std::runtime_error("cannot read from the list view's process");
    }
    return ToSjis(text);
}

UINT RemoteListView::State(int row, UINT mask) const {
    return static_cast<UINT>(Ask(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(row), mask));
}

bool RemoteListView::Checked(int row) const {
    return (State(row, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

bool RemoteListView::Selected(int row) const {
    return State(row, LVIS_SELECTED) & LVIS_SELECTED;
}

} // namespace e2e

#pragma once

#include <memory>
#include <string>

namespace engine {

// The system clipboard, for text.
class IClipboard {
public:
    virtual ~IClipboard() = default;
    // False when the platform refused (logged).
    virtual bool SetText(const std::string& text) = 0;
    // The text on the clipboard; empty when there is none or the platform refused (logged).
    virtual std::string GetText() = 0;
};

// The desktop clipboard through SDL; it needs the window's video subsystem.
class SystemClipboard final : public IClipboard {
public:
    bool SetText(const std::string& text) override;
    std::string GetText() override;
};

// The test double: keeps the last text.
class MemoryClipboard final : public IClipboard {
public:
    bool SetText(const std::string& text) override {
        this->text = text;
        return true;
    }
    std::string GetText() override { return text; }
    const std::string& Text() const { return text; }

private:
    std::string text;
};

// The process-wide clipboard: the system one unless another is set; a static reset puts it back.
class Clipboard {
public:
    static IClipboard& Current();
    // Null puts the system clipboard back.
    static void Set(std::unique_ptr<IClipboard> clipboard);
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// The system web browser: opens an address for the player.
class IBrowser {
public:
    virtual ~IBrowser() = default;
    // False when the platform refused (logged).
    virtual bool OpenUrl(const std::string& address) = 0;
};

// The desktop's browser through SDL (it hands the address to the desktop's opener).
class SystemBrowser final : public IBrowser {
public:
    bool OpenUrl(const std::string& address) override;
};

// For runs without a player at a desktop (headless): the address goes to the log instead, so a
// scripted run never starts a browser.
class LoggingBrowser final : public IBrowser {
public:
    bool OpenUrl(const std::string& address) override;
};

// The test double: keeps every address asked for.
class MemoryBrowser final : public IBrowser {
public:
    bool OpenUrl(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    const std::vector<std::string>& Opened() const { return opened; }

private:
    std::vector<std::string> opened;
};

// The process-wide browser: the logging one unless another is set; a static reset puts it back.
class Browser {
public:
    static IBrowser& Current();
    // Null puts the default back.
    static void Set(std::unique_ptr<IBrowser> browser);
    static bool OpenUrl(const std::string& address) { return Current().OpenUrl(address); }
};

}  // namespace engine

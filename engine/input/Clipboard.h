#pragma once
// The system clipboard behind an interface: kept in memory when there is no desktop (tests,
// headless runs), the desktop's own with the SDL input backend. Reached through the live
// engine's input.

#include <string>

namespace engine {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& utf8) = 0;
};

class MemoryClipboard : public IClipboard {
public:
    std::string GetText() const override { return text; }
    void SetText(const std::string& utf8) override { text = utf8; }

private:
    std::string text;
};

namespace Clipboard {
// The live engine's clipboard; empty text and no effect without an engine.
std::string GetText();
void SetText(const std::string& utf8);
}  // namespace Clipboard

}  // namespace engine

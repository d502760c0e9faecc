#pragma once

#include <string>

namespace Zelk::Save {

// A class whose objects each keep their own save values (one per slot, one per player): each value's
// key is the declared key followed by the object's variant text.
class ISaveValueVariant {
public:
    virtual ~ISaveValueVariant() = default;
    virtual std::string SaveValueVariant() const = 0;
};

}  // namespace Zelk::Save

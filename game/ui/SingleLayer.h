#pragma once

namespace Zelk::General {

// One physics layer held as its index; only layers 1 to 31 can be set, so the default layer is never
// chosen by accident.
class SingleLayer {
public:
    int LayerIndex() const { return m_LayerIndex; }
    void Set(int index) {
        if (index >= 1 && index <= 31) m_LayerIndex = index;
    }
    unsigned int Mask() const { return 1u << m_LayerIndex; }

    int m_LayerIndex = 0;
};

}  // namespace Zelk::General

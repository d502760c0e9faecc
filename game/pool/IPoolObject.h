#pragma once

#include "engine/core/CallbackList.h"

namespace Zelk::General {

// A member of a scene-object pool: it tells its lifespan-end list, passing itself, when it is done.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual engine::CallbackList<IPoolObject*>& LifespanEndAction() = 0;
    virtual void OnReturnToPool() = 0;
};

}  // namespace Zelk::General

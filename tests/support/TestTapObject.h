#pragma once
// A tappable 3D object for tests: the marker alone.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "world/ITapInteractive3dObject.h"

namespace sky::test {

class TestTapObject : public MonoBehaviour, public ITapInteractive3dObject {
public:
    static void Describe(TypeBuilder<TestTapObject>& t) { t.Base<MonoBehaviour>(); }
};

}  // namespace sky::test

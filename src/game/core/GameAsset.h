// The base of a read-only content catalogue. Catalogues are plain objects owned by Catalogue;
// DataManager only lists them and finds them by class name.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

class GameAsset {
public:
    GameAsset() = default;
    virtual ~GameAsset() = default;
    GameAsset(const GameAsset&) = default;
    GameAsset& operator=(const GameAsset&) = default;
    GameAsset(GameAsset&&) = default;
    GameAsset& operator=(GameAsset&&) = default;

    // The catalogue's class name, which lookups compare.
    [[nodiscard]] std::string TypeName() const { return Demangle(typeid(*this).name()); }

    [[nodiscard]] static std::string Demangle(const char* mangled) {
        int status = 0;
        const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          std::free);
        return status == 0 && name ? name.get() : mangled;
    }
};

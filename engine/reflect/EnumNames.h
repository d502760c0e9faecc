#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One value of an enum and the name that data files, saves and messages spell it with. An enum whose
// names are needed in more than one place (its ToString, its registry entry, a tool) keeps one table of
// these beside its declaration, and each of those places reads the table:
//     inline constexpr auto WrapModeNames =
//         std::to_array<EnumName<WrapMode>>({{"Once", WrapMode::Once}, {"Loop", WrapMode::Loop}});
// The names are saved and written into data, so an entry keeps its name and its number for good.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

// The value's name in the table; fallback for a number the table does not list.
template <class E, std::size_t N>
constexpr std::string_view NameIn(const std::array<EnumName<E>, N>& table, E value,
                                  std::string_view fallback) {
    for (const auto& entry : table)
        if (entry.value == value) return entry.name;
    return fallback;
}

// The value the table gives this exact name; none when no entry has it.
template <class E, std::size_t N>
constexpr std::optional<E> ValueIn(const std::array<EnumName<E>, N>& table, std::string_view name) {
    for (const auto& entry : table)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// Every value in the table's order.
template <class E, std::size_t N>
constexpr std::array<E, N> ValuesIn(const std::array<EnumName<E>, N>& table) {
    std::array<E, N> values{};
    for (std::size_t i = 0; i < N; ++i) values[i] = table[i].value;
    return values;
}

// Every name, for messages: "Once, Loop, PingPong or ClampForever".
template <class E, std::size_t N>
std::string NamesInWords(const std::array<EnumName<E>, N>& table) {
    std::string words;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) words += i + 1 == N ? " or " : ", ";
        words += table[i].name;
    }
    return words;
}

}  // namespace engine

#pragma once

#include <type_traits>
#include <utility>

// Every stage of the chain (and the chain itself) goes through one small
// lifecycle:
//   1. built, or prepared, for one working rate: all memory is allocated here;
//   2. Reset(): forgets every signal memory (delay lines, filter states,
//      envelopes, feedback) and keeps the settings and whatever moves on its
//      own without the signal (oscillator phases, rotors, volume smoothing);
//   3. Set...(b) handlers that turn a parameter into coefficients at once;
//   4. Process(...): the audio work, with no allocation, lock or virtual call.
// State is private; tests read it through const probes.
template <typename T, typename = void>
struct HasReset : std::false_type
{
};

template <typename T>
struct HasReset<T, std::void_t<decltype(std::declval<T&>().Reset())>> : std::true_type
{
};

// A stage is called directly by its owner, never through a base class, so
// nothing on the audio path goes through a table of virtual functions.
template <typename T>
constexpr bool IsStage = HasReset<T>::value && !std::is_polymorphic_v<T>;

#pragma once

#include <QList>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <optional>

namespace pinwell::platform {

// What a process became when it claimed the program.
enum class InstanceClaim {
    primary,    // this process is the one instance; later processes hand it their URLs
    handedOver, // an instance already runs and took this process's URLs: this process ends
    unavailable // neither (no session bus, or the instance did not answer): run on its own
};

// Keeps the program to one running instance. A later process hands its URL commands to the
// first one and ends.
class SingleInstance {
public:
    virtual ~SingleInstance() = default;

    // Makes this process the program's instance, or hands `urls` to the instance that already
    // runs. Returns within a short timeout even when that instance is hung.
    virtual InstanceClaim claim(const QList<QUrl>& urls) = 0;

    // Set by the owner; called on the main thread with the URLs of each hand-over the primary
    // accepts, in the order they were sent.
    std::function<void(const QList<QUrl>&)> urlsReceived;
    // Set by the owner; called on the main thread when a later process was started without
    // URLs (from the application menu, say): the person wants the running program in front.
    // A hand-over whose URLs were all refused does not count.
    std::function<void()> activationRequested;
};

inline constexpr qsizetype maxHandedOverURLs = 32;             // per hand-over
inline constexpr qsizetype maxHandedOverURLBytes = 256 * 1024; // per URL, UTF-8

// The URLs a hand-over delivers, from the arguments it came with. The arguments come from
// another process: only one list of strings with at most `maxHandedOverURLs` items is taken
// (none otherwise), and of it only the strings that parse as "pinwell:" URLs of at most
// `maxHandedOverURLBytes`, in their order; the other items are dropped.
std::optional<QList<QUrl>> acceptHandedOverURLs(const QVariantList& arguments);

} // namespace pinwell::platform

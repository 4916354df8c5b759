#pragma once

namespace pinwell {

// How much of an observed place could be read: all of it, only the application, or nothing
// usable. The context observation carries it as its reliability.
enum class ContextObservationReliability { reliable, applicationOnly, unavailable };

} // namespace pinwell

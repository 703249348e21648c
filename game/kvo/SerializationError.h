#pragma once
// Failures of the utility library's readers and writers. Every reader reports
// bad input with one of these and never returns a partial result.
#include <stdexcept>

namespace KVO {

// Text or bytes that do not hold what the reader expects (bad numbers,
// missing fields, truncated or oversized data, limits exceeded, a stored root
// of another type).
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A curve text or curve message that does not describe a curve.
class CurveFormatError : public SerializationError {
public:
    using SerializationError::SerializationError;
};

// A stored object names a type that the binder does not resolve: a type of
// another module, or one the program never registered. No object is built.
class UnknownTypeError : public SerializationError {
public:
    using SerializationError::SerializationError;
};

} // namespace KVO

#pragma once

#include <QString>
#include <stdexcept>

namespace controls {

// Error numbers the old runtime gave a failed property call; windows may test them.
enum ErrorNumber : int {
    ErrOverflow = 6,
    ErrTypeMismatch = 13,
    ErrInvalidPropertyValue = 380,
};

// A failed property or method call of a control, with the number and description the caller sees.
class Error : public std::runtime_error {
public:
    Error(int number, const QString& description, const QString& source = {})
        : std::runtime_error(description.toStdString()), Number(number), Description(description),
          Source(source) {}

    static Error Overflow(const QString& source) {
        return Error(ErrOverflow, QStringLiteral("溢出"), source);
    }
    static Error TypeMismatch(const QString& source) {
        return Error(ErrTypeMismatch, QStringLiteral("类型不匹配"), source);
    }
    static Error InvalidPropertyValue(const QString& source) {
        return Error(ErrInvalidPropertyValue, QStringLiteral("无效属性值"), source);
    }

    int Number;
    QString Description;
    QString Source;
};

} // namespace controls

// Installers of the date, polynomial, multivariate draw, log-density,
// state-space and series/unit/file built-in bodies, and the civil-date
// routines the date bodies share with the rest of the system.
#pragma once
#include <cstdint>

namespace quob::interp {

//! Date built-ins (keys 66 to 93) and the three date operators (584, 585, 586).
void InstallDateBodies();
//! Polynomial built-ins (373 to 380).
void InstallPolynomialBodies();
//! Multivariate normal, t, Wishart, posterior and grid draws and the cross-product functions.
void InstallRandomMvBodies();
//! Matrix log densities and the trapezoid and Simpson integrals.
void InstallLogDensityBodies();
//! Presample variance and state-space initialisation (203, 204, 462).
void InstallStateSpaceBodies();
//! Series-array, unit file-name, file-binding and environment built-ins.
void InstallSeriesUnitBodies();
//! All six families above.
void InstallExpressionBodies();

//! Weekday of a civil date, 1 Monday to 7 Sunday (a year below 100 is 19xx).
int DayOfWeek(int year, int month, int day);
//! Day of the month of the n-th given weekday (1-7) of the month; n is not checked against its length.
int NthWeekdayOfMonth(int year, int month, int weekday, int n);
//! Day number of a coded date read by a picture of D, M and Y fields; 0 when a field is absent.
std::int64_t JulianFromCoded(double coded, const char* picture);
//! Days of a month, leap years included (months outside 1-12 carry into the year).
int MonthLength(int year, int month);
//! Days by which Gregorian Easter Sunday follows 22 March of the year (below 100: 19xx).
int EasterOffset(int year);

}  // namespace quob::interp

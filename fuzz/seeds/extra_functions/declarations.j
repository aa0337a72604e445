native GetHeroLevel takes unit whichHero returns integer
constant native ConvertRace takes integer i returns race
function MyAction takes unit u, real x, real y returns nothing
function NoArgs takes nothing returns boolean

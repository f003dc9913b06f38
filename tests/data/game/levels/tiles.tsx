<?xml version="1.0" encoding="UTF-8"?>
<!-- Tiles of the hand-written level fixtures. GID = id + 1 in every fixture:
     1 plain; 2-7 the six square types; 8-13 the six wall types; 14 a tile without "Type". -->
<tileset version="1.10" tiledversion="1.10.2" name="fixture" tilewidth="80" tileheight="80" tilecount="14" columns="14">
 <tile id="1"><properties><property name="Type" value="YellowSquareTag"/></properties></tile>
 <tile id="2"><properties><property name="Type" value="FuchsiaSquareTag"/></properties></tile>
 <tile id="3"><properties><property name="Type" value="RedSquareTag"/></properties></tile>
 <tile id="4"><properties><property name="Type" value="BludeSquareTag"/></properties></tile>
 <tile id="5"><properties><property name="Type" value="GreenSquareTag"/></properties></tile>
 <tile id="6"><properties><property name="Type" value="NavySquareTag"/></properties></tile>
 <tile id="7"><properties><property name="Type" value="YellowWallTag"/></properties></tile>
 <tile id="8"><properties><property name="Type" value="FuchsiaWallTag"/></properties></tile>
 <tile id="9"><properties><property name="Type" value="RedWallTag"/></properties></tile>
 <tile id="10"><properties><property name="Type" value="BludeWallTag"/></properties></tile>
 <tile id="11"><properties><property name="Type" value="GreenWallTag"/></properties></tile>
 <tile id="12"><properties><property name="Type" value="NavyWallTag"/></properties></tile>
 <tile id="13"><properties><property name="Name" value="forgot its Type"/></properties></tile>
</tileset>
